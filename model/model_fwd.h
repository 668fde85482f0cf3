// The model's types by name only, for headers that pass them by reference.
#pragma once

namespace model {
class Workspace;
struct EventEntry;
struct LandmarkEntry;
struct LossResultBlock;
struct SettingsBlock;
struct TraceRecord;
struct TraceSlot;
struct UnitFormatState;
}  // namespace model
