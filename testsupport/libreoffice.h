// LibreOffice's converter, for the tests that look at workbooks as a
// spreadsheet program prints them. scripts/setup --tests installs it
// (libreoffice-calc-nogui); a missing converter fails the test.
#pragma once

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace testing_lo {

// Converts the files to PDF files in outFolder, all in one run of soffice on
// a profile of its own in profileFolder (quick to start, and apart from any
// other run). Returns the PDF files, in the order of `files`; fails the test
// when soffice is missing or a PDF was not made.
inline QStringList ConvertToPdf(const QStringList& files, const QString& outFolder, const QString& profileFolder) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        ADD_FAILURE() << "LibreOffice (soffice) is missing: scripts/setup installs libreoffice-calc-nogui";
        return {};
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice,
            QStringList{QStringLiteral("-env:UserInstallation=file://") + profileFolder, QStringLiteral("--headless"),
                        QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), outFolder} +
                files);
    // A few workbooks take 15 s on a quiet machine and 90 s at a load of 30;
    // the wait stops a hang just before the test's own 600 s limit.
    if (!p.waitForFinished(540000)) {
        ADD_FAILURE() << "soffice did not finish";
        p.kill();
        p.waitForFinished();
        return {};
    }
    const QString log = QString::fromUtf8(p.readAll());
    QStringList pdfs;
    for (const QString& f : files) {
        pdfs << outFolder + QLatin1Char('/') + QFileInfo(f).completeBaseName() + QStringLiteral(".pdf");
        EXPECT_GT(QFileInfo(pdfs.back()).size(), 1000) << f.toStdString() << "\n" << log.toStdString();
    }
    return pdfs;
}

}  // namespace testing_lo
