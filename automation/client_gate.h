// What the bus adaptor may ask of the service it relays to: whether the
// caller of the current call is admitted, the automation object, the refusal
// of the current call's arguments and the release of the object after the
// reply. The service implements it; the adaptor sees nothing else of it.
#pragma once

#include <QString>

namespace automation {

class AutomationClass;

class ClientGate {
public:
    // False, with the call answered AccessDenied, for a caller that does not
    // own the object.
    virtual bool Admit() = 0;
    virtual AutomationClass& Class() = 0;
    // Answers the current call with InvalidArgs.
    virtual void Refuse(const QString& why) = 0;
    // Releases the object once the current call has been answered.
    virtual void ReleaseLater() = 0;

protected:
    ~ClientGate() = default;
};

}  // namespace automation
