// The font faces the program uses, by the role the original faces had.
#pragma once

namespace platform {

inline constexpr char kFaceSans[] = "Liberation Sans";    // the dialog sans-serif face
inline constexpr char kFaceSerif[] = "Liberation Serif";  // the serif face
inline constexpr char kFaceMono[] = "Liberation Mono";    // the fixed-pitch face
inline constexpr char kFaceGothic[] = "IPAGothic";        // the Japanese Gothic face

}  // namespace platform
