/*
 * Plays one list of commands into a new workbook twice, once per language, and saves each result
 * as a template. GenerateTemplates reads the lines and gives them to a Generator, whose Run cuts
 * each into words with Tokens and hands them to Command, which calls the builder and workbook
 * functions. The current sheet, face and size carry over from line to line, so order matters:
 * "sheet" must come before commands that touch cells, and "font" before the cells meant to use it.
 * A faulty word ends in Fail, whose exception Run turns into a message with the line number.
 */
#include "platform/workbook/template_generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <optional>

#include "platform/font_faces.h"
#include "platform/strings.h"
#include "platform/workbook/builder.h"

namespace workbook {

namespace {

// Splits a line at blanks, keeping "..." and {...} together.
QStringList Tokens(const QString& line) {
    QStringList out;
    QString cur;
    QChar close;
    // close holds the character that ends the group being read, or null outside one. The line text
    // B2 {6749 Splice} size=9 gives four words, the third being {6749 Splice}. A group left open
    // runs to the end of the line.
    for (QChar ch : line) {
        if (close.isNull()) {
            if (ch.isSpace()) {
                if (!cur.isEmpty()) out << cur;
                cur.clear();
                continue;
            }
            // A quote also opens a group right after "=", so that format="0 0" stays one word.
            // Elsewhere inside a word it is an ordinary character.
            if (ch == '"' && (cur.isEmpty() || cur.endsWith('='))) close = '"';
            if (ch == '{' && cur.isEmpty()) close = '}';
        } else if (ch == close) {
            close = QChar();
        }
        // The quotes and braces stay in the word, because Text tells the kinds of text apart by
        // the first character.
        cur += ch;
    }
    if (!cur.isEmpty()) out << cur;
    return out;
}

QString Unquote(const QString& t) {
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (t.size() >= 2 && t.startsWith('"') && t.endsWith('"')) return t.mid(1, t.size() - 2);
    return t;
}

// Good for one run: the sheet count, face and size are not reset, so each language gets a
// Generator of its own.
class Generator {
public:
    Generator(bool japanese) : japanese_(japanese) {}

    bool Run(const QStringList& lines, const QString& path, QString* error) {
        try {
            book_ = app_.Add();
            for (int i = 0; i < lines.size(); ++i) {
                // Blank and comment lines are counted too, so the number in a message is that of
                // the line in the description.
                line_ = i + 1;
                const QString l = lines[i].trimmed();
                // Past this test the line holds at least one word, which Command relies on when it
                // reads t[0].
                if (l.isEmpty() || l.startsWith('#')) continue;
                Command(Tokens(l));
            }
            // Failures from here on, saving included, are reported with the number of the last
            // line.
            if (sheets_ == 0) Fail("no sheet");
            book_->Worksheets(1).Activate();
            book_->SaveAs(path);
            return true;
        } catch (const Error& e) {
            if (error) *error = QString("line %1: %2").arg(line_).arg(e.Message());
            return false;
        }
    }

private:
    // Being noreturn lets Face and Weight end in a Fail without returning a value.
    [[noreturn]] void Fail(const QString& why) { throw Error(why); }

    // A text token: "..." as it stands; {|English|Japanese} the language's
    // own text; otherwise string numbers (see template_generator.h).
    QString Text(const QString& token) {
        if (token.startsWith('"')) return Unquote(token);
        if (!token.startsWith('{') || !token.endsWith('}')) Fail("a text is \"...\" or {...}: " + token);
        const QString inner = token.mid(1, token.size() - 2);
        if (inner.startsWith('|')) {
            // The leading bar makes the first part empty: |Date|Datum gives "", "Date", "Datum",
            // hence three parts with the English at 1. Neither text can hold a bar itself.
            const QStringList parts = inner.split('|');
            if (parts.size() != 3) Fail("an own text is {|English|Japanese}: " + token);
            return japanese_ ? parts[2] : parts[1];
        }
        const QStringList languages = inner.split('|');
        if (languages.size() > 2) Fail("string numbers are {English} or {English|Japanese}: " + token);
        // Both sides are read, so that a wrong reminder on either fails.
        const QString english = Lines(languages[0], platform::kLangEnglish, true);
        // With one side only, back() is the English side again: the same numbers are looked up in
        // Japanese, and the check is off because the reminder is in English.
        const QString japanese = Lines(languages.back(), platform::kLangJapanese, languages.size() == 2);
        return japanese_ ? japanese : english;
    }

    // Lines "n+n reminder / n reminder": each line the strings n of the
    // language (or "..." texts) joined; a reminder after the pieces must be
    // the line's text when checked (the English reminders of a text both
    // languages share are not checked against the Japanese strings).
    QString Lines(const QString& spec, int lang, bool checkReminder) {
        QStringList out;
        // The cuts at " / ", at the first blank and at "+" are made without regard to quotes, so a
        // quoted piece can hold none of these.
        for (const QString& line : spec.split(" / ")) {
            const QString t = line.trimmed();
            const qsizetype blank = t.indexOf(' ');
            const QString pieces = blank < 0 ? t : t.left(blank);
            const QString reminder = blank < 0 ? QString() : t.mid(blank + 1).simplified();
            QString text;
            for (const QString& piece : pieces.split('+')) {
                if (piece.size() >= 2 && piece.startsWith('"') && piece.endsWith('"')) {
                    text += Unquote(piece);
                    continue;
                }
                bool ok = false;
                const int n = piece.toInt(&ok);
                // An empty piece, as after the plus in "6738+", also fails here.
                if (!ok) Fail("not a string number: " + piece);
                if (!platform::HasResString(n)) Fail(QString("no string %1").arg(n));
                text += platform::ResString(lang, n);
            }
            // Both sides are compared with runs of blanks reduced to one, so spacing alone does
            // not make a reminder wrong.
            if (checkReminder && !reminder.isEmpty() && reminder != text.simplified())
                Fail(QString("%1 reads \"%2\", not \"%3\"").arg(pieces, text, reminder));
            out << text;
        }
        return out.join('\n');
    }

    // A face by its role in the program.
    QString Face(const QString& role) {
        if (role == "sans") return platform::kFaceSans;
        if (role == "serif") return platform::kFaceSerif;
        if (role == "mono") return platform::kFaceMono;
        if (role == "gothic") return platform::kFaceGothic;
        Fail("a face is sans, serif, mono or gothic: " + role);
    }

    // The reference is to the current sheet, which the next "sheet" command replaces.
    Worksheet& Sheet() {
        if (!sheet_) Fail("no sheet yet");
        return *sheet_;
    }

    // Starts from the face and size of the last "font" command and applies the words from index
    // from onwards. Of options that set the same thing the last wins: "left right" aligns right.
    CellFormat Options(const QStringList& t, int from) {
        CellFormat f;
        f.face = face_;
        f.size = size_;
        for (int i = from; i < t.size(); ++i) {
            const QString& o = t[i];
            if (o == "bold")
                f.bold = true;
            else if (o == "left")
                f.horizontal = Align::Left;
            else if (o == "center")
                f.horizontal = Align::Center;
            else if (o == "right")
                f.horizontal = Align::Right;
            else if (o == "wrap")
                f.wrap = true;
            else if (o.startsWith("size="))
                f.size = o.mid(5).toDouble();
            else if (o.startsWith("format="))
                f.numberFormat = Unquote(o.mid(7));
            else
                Fail("unknown option " + o);
        }
        return f;
    }

    int Weight(const QString& w) {
        if (w == "hair") return kHairline;
        if (w == "thin") return kThin;
        Fail("a weight is hair or thin: " + w);
    }

    // n counts the command word too: Need(t, 3) makes t[1] and t[2] valid to read.
    void Need(const QStringList& t, int n) {
        if (t.size() < n) Fail("too few words for " + t[0]);
    }

    void Command(const QStringList& t) {
        const QString& c = t[0];
        if (c == "font") {
            Need(t, 4);
            face_ = Face(japanese_ ? t[2] : t[1]);
            size_ = t[3].toDouble();
            SetDefaultFont(*book_, face_, size_);
        } else if (c == "sheet") {
            Need(t, 2);
            // The new workbook already has a sheet, so the first command renames that one and only
            // later ones add a sheet.
            if (sheets_++ == 0) {
                RenameSheet(*book_, 1, t[1]);
                sheet_ = book_->Worksheets(1);
            } else {
                sheet_ = AddSheet(*book_, t[1]);
            }
        } else if (c == "page") {
            Need(t, 2);
            SetA4Portrait(Sheet(), t[1].toDouble(), QString());
        } else if (c == "footer") {
            Need(t, 2);
            SetA4Portrait(Sheet(), 1.0, "&C" + Text(t[1]));
        } else if (c == "width") {
            Need(t, 3);
            // The range is used only to turn letters into numbers: "B:H" becomes columns 2 to 8.
            const Range cols = Sheet().Columns(t[1]);
            SetColumnWidth(Sheet(), cols.Column(), cols.LastColumn(), t[2].toDouble());
        } else if (c == "height") {
            Need(t, 3);
            Sheet().Rows(t[1]).SetRowHeight(t[2].toDouble());
        } else if (c == "text" || c == "number") {
            Need(t, 3);
            Range r = Sheet().GetRange(t[1]);
            CellFormat f = Options(t, 3);
            if (c == "text") {
                const QString text = Text(t[2]);
                r.SetValue(text);
                // A text of several lines wraps even without the option, since a cell shows its
                // line breaks only when wrapped.
                f.wrap = f.wrap || text.contains('\n');
            } else {
                bool ok = false;
                const double v = t[2].toDouble(&ok);
                // Without this check a mistyped value would be written as 0.
                if (!ok) Fail("not a number: " + t[2]);
                r.SetValue(v);
            }
            SetFormat(r, f);
        } else if (c == "style") {
            Need(t, 2);
            Range r = Sheet().GetRange(t[1]);
            SetFormat(r, Options(t, 2));
        } else if (c == "merge") {
            Need(t, 2);
            Sheet().GetRange(t[1]).Merge();
        } else if (c == "name") {
            Need(t, 3);
            DefineName(*book_, t[1], Sheet().GetRange(t[2]));
        } else if (c == "box") {
            Need(t, 3);
            Sheet().GetRange(t[1]).BorderAround(kContinuous, Weight(t[2]));
        } else if (c == "grid") {
            Need(t, 3);
            const Range r = Sheet().GetRange(t[1]);
            const int w = Weight(t[2]);
            // Borders are drawn cell by cell, so inner lines appear as well; B2:C3 takes four
            // calls, and an edge shared by two cells is set from both with the same weight.
            for (int row = r.Row(); row <= r.LastRow(); ++row)
                for (int col = r.Column(); col <= r.LastColumn(); ++col)
                    Sheet().Cells(row, col).BorderAround(kContinuous, w);
        } else if (c == "rule") {
            Need(t, 4);
            // 0 stands for neither word, which relies on both edge constants being nonzero.
            const int edge = t[2] == "top" ? kEdgeTop : t[2] == "bottom" ? kEdgeBottom : 0;
            if (!edge) Fail("a rule is top or bottom");
            Border b = Sheet().GetRange(t[1]).Borders(edge);
            b.SetLineStyle(kContinuous);
            b.SetWeight(Weight(t[3]));
        } else if (c == "print") {
            Need(t, 2);
            SetPrintArea(*book_, Sheet().GetRange(t[1]));
        } else {
            Fail("unknown command " + c);
        }
    }

    bool japanese_;
    Application app_;
    // Empty until Run adds the workbook. Declared after app_, so it is destroyed before the
    // application it came from.
    std::optional<Workbook> book_;
    std::optional<Worksheet> sheet_;
    int sheets_ = 0;
    int line_ = 0;
    QString face_;
    double size_ = 0;
};

}  // namespace

bool GenerateTemplates(const QString& description, const QString& folder, QString* error) {
    QFile f(description);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = "cannot read " + description;
        return false;
    }
    // Empty lines are kept by the split, which keeps the line numbers right.
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    for (bool japanese : {false, true}) {
        Generator g(japanese);
        const QString path = folder + (japanese ? "/Template_J.xltx" : "/Template_E.xltx");
        // English comes first and a failure stops the loop, so when the Japanese run fails the
        // English template has already been written.
        if (!g.Run(lines, path, error)) return false;
    }
    return true;
}

QString TemplatesFolder() {
    const QString program = QCoreApplication::applicationDirPath();
    const QString beside = program + "/templates";
    if (QFileInfo(beside).isDir()) return beside;
    // The macro is a string literal joined to the slash at compile time, a path relative to the
    // program's folder. cleanPath resolves any ".." in the text only, so the folder returned here
    // is not checked to exist.
    return QDir::cleanPath(program + QStringLiteral("/" QL_TEMPLATES_FROM_BINDIR));
}

}  // namespace workbook
