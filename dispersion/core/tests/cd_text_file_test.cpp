// The name offered for the dispersion text file.
#include "dispersion/core/cd_text_file.h"

#include <gtest/gtest.h>

namespace {

// A name of three or more characters loses its last three to "CSV", dot or not, so "ABC" becomes
// "CSV"; shorter names get ".CSV" added.
TEST(ProposedCsvName, LastThreeCharactersOrAnExtension) {
    const struct {
        const char* name;
        const char* csv;
    } rows[] = {{"ABC.CDM", "ABC.CSV"}, {"set.cdm", "set.CSV"}, {"AB", "AB.CSV"}, {"", ".CSV"}, {"ABC", "CSV"}};
    for (const auto& r : rows)
        EXPECT_EQ(dispersion::ProposedCsvName(QString::fromLatin1(r.name)), QString::fromLatin1(r.csv)) << r.name;
}

}  // namespace
