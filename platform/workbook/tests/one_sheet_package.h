// The parts of a workbook package of one sheet "S", for the workbook tests
// to write as they are or with faults of their own.
#pragma once

#include <string>
#include <vector>

#include "testsupport/zip_archives.h"

// A package of one sheet "S" with the given sheet data and defined names.
inline std::vector<testsupport::ZipItem> OneSheetPackage(const std::string& sheetBody, const std::string& names = "",
                                                         const std::string& sheetTarget = "sheet.xml") {
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
    const std::string ns =
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + rel + "\"";
    return {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
        {"_rels/.rels", "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook " + ns + "><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets>" +
                                names + "</workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel +
                                           "/worksheet\" Target=\"" + sheetTarget + "\"/></Relationships>"},
        {"xl/sheet.xml", "<worksheet " + ns + ">" + sheetBody + "</worksheet>"},
    };
}
