// The font faces the program uses, by the role the original faces had.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

inline constexpr char kFaceSans[] = "Liberation Sans";    // the dialog sans-serif face
inline constexpr char kFaceSerif[] = "Liberation Serif";  // the serif face
inline constexpr char kFaceMono[] = "Liberation Mono";    // the fixed-pitch face
inline constexpr char kFaceGothic[] = "IPAGothic";        // the Japanese Gothic face
inline constexpr char kFacePGothic[] = "IPAPGothic";      // the proportional Japanese Gothic face

// The installed face that stands in for a face name the documents use
// ("Times New Roman", "Arial", "Courier New", the two Gothic faces); empty
// for any other name.
inline QString StandInFace(const QString& face) {
    static const struct {
        const char16_t* Name;
        const char* Face;
    } kFaces[] = {
        {u"Times New Roman", kFaceSerif},
        {u"Arial", kFaceSans},
        {u"Courier New", kFaceMono},
        {u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", kFacePGothic},  // full-width M S P, Gothic
        {u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", kFaceGothic},         // full-width M S, Gothic
    };
    for (const auto& f : kFaces)
        if (face == QString::fromUtf16(f.Name)) return QString::fromLatin1(f.Face);
    return {};
}

// The face names StandInFace knows, in its order.
inline QStringList StandInFaceNames() {
    return {QStringLiteral("Times New Roman"), QStringLiteral("Arial"), QStringLiteral("Courier New"),
            QString::fromUtf16(u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF"),
            QString::fromUtf16(u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF")};
}

}  // namespace platform
