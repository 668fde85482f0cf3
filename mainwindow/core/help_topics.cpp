/*
 * Maps help context numbers to pages in the program's resources, testing for the page before
 * naming it.
 */
#include "mainwindow/core/help_topics.h"

#include <QFile>

namespace mainwindow {

namespace {

QString TopicFile(int context) { return QStringLiteral(":/help/topic_%1.html").arg(context); }

}  // namespace

bool HasHelpPage(int context) { return context > 0 && QFile::exists(TopicFile(context)); }

QString HelpPageUrl(int context) {
    // QFile takes the ":/" form; a URL needs "qrc:/", hence the prefix.
    return HasHelpPage(context) ? QStringLiteral("qrc") + TopicFile(context) : QStringLiteral("qrc:/help/index.html");
}

}  // namespace mainwindow
