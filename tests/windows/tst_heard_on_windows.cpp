// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
// What a Windows screen reader is told and finds, under Wine with the logging stand-in for uiautomationcore.dll
// in the prefix (uiastandin/): the notification of the results, the window's elements as object navigation
// meets them, and each box as it opens. Each window is asked for its root element as a UI Automation client
// asks (WM_GETOBJECT), which wakes Qt's bridge and has the stand-in write the window's tree.
#include "aboutsteps.h"
#include "programfixture.h"

#include "Unit1.h"
#include "Unit2.h"
#include "platform/runtime/apptitle.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

using namespace programtest;

namespace {

const QDate Today(2026, 12, 18);
constexpr LPARAM UiaRootObjectId = -25; // UI Automation's id of a window's root element, in WM_GETOBJECT

// One line of the stand-in's log, its fields unescaped.
using Record = QStringList;

QString Unescaped(const QString& field)
{
    QString text;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != QLatin1Char('\\') || i + 1 == field.size()) {
            text += field[i];
            continue;
        }
        const QChar escaped = field[++i];
        text += escaped == QLatin1Char('n')   ? QChar(u'\n')
                : escaped == QLatin1Char('r') ? QChar(u'\r')
                : escaped == QLatin1Char('t') ? QChar(u'\t')
                                              : escaped;
    }
    return text;
}

class UiaLog {
public:
    bool Open()
    {
        m_path = m_folder.filePath(QStringLiteral("uia.log"));
        return m_folder.isValid()
               && SetEnvironmentVariableW(L"VORLENTA_UIA_LOG", reinterpret_cast<const wchar_t*>(m_path.utf16()));
    }

    QList<Record> Records() const
    {
        QFile file(m_path);
        QList<Record> records;
        if (!file.open(QIODevice::ReadOnly))
            return records;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            Record record;
            for (const QString& field : QString::fromUtf8(line).split(QLatin1Char('\t')))
                record.append(Unescaped(field));
            records.append(record);
        }
        return records;
    }

    // Where the records written from now on begin.
    qsizetype Mark() const { return Records().size(); }

    QList<Record> Since(qsizetype mark, const QString& kind = {}) const
    {
        QList<Record> since;
        for (const Record& record : Records().mid(mark)) {
            if (kind.isEmpty() || record.value(0) == kind)
                since.append(record);
        }
        return since;
    }

private:
    QTemporaryDir m_folder;
    QString m_path;
};

// The suite's one log.
UiaLog& Log()
{
    static UiaLog log;
    return log;
}

// One element of a walked tree: its depth, control type, name and flags ("dialog", "focused").
struct Element {
    int depth = 0;
    QString type;
    QString name;
    QStringList flags;
};

// The tree of window as the stand-in walks it for a client asking for its root element; empty when nothing
// answered.
QList<Element> Tree(const UiaLog& log, const QWidget* window)
{
    const qsizetype mark = log.Mark();
    SendMessageW(reinterpret_cast<HWND>(window->winId()), WM_GETOBJECT, 0, UiaRootObjectId);
    QList<Element> tree;
    for (const Record& record : log.Since(mark, QStringLiteral("element")))
        tree.append({record.value(1).toInt(), record.value(2), record.value(3),
                     record.value(4).split(QLatin1Char(' '), Qt::SkipEmptyParts)});
    return tree;
}

// The names of the children of the window's first child of that control type.
QStringList ChildNames(const QList<Element>& tree, const QString& parentType)
{
    QStringList names;
    for (qsizetype at = 0; at < tree.size(); ++at) {
        if (tree[at].type != parentType || tree[at].depth != 1)
            continue;
        for (qsizetype child = at + 1; child < tree.size() && tree[child].depth > 1; ++child) {
            if (tree[child].depth == 2)
                names.append(tree[child].name);
        }
        break;
    }
    return names;
}

// The events raised since mark, each as its name, then its element's control type and name.
QStringList EventsSince(const UiaLog& log, qsizetype mark)
{
    QStringList events;
    for (const Record& record : log.Since(mark, QStringLiteral("event")))
        events.append(record.mid(1, 3).join(QLatin1Char(' ')));
    return events;
}

// A top-level window named so, given as a dialog: a reader then reads its texts after its title.
bool IsDialogNamed(const QList<Element>& tree, const QString& title)
{
    if (tree.isEmpty() || tree[0].type != QLatin1String("Window") || tree[0].name != title
        || !tree[0].flags.contains(QStringLiteral("dialog"))) {
        qWarning("not a dialog named %s: %s", qUtf8Printable(title),
                 tree.isEmpty() ? "no tree"
                                : qUtf8Printable(tree[0].type + ' ' + tree[0].name + ' ' + tree[0].flags.join(' ')));
        return false;
    }
    return true;
}

// The names of the tree's text elements, in its order.
QStringList TextsOf(const QList<Element>& tree)
{
    QStringList texts;
    for (const Element& element : tree) {
        if (element.type == QLatin1String("Text"))
            texts.append(element.name);
    }
    return texts;
}

// One field of each record.
QStringList Fields(const QList<Record>& records, int field)
{
    QStringList texts;
    for (const Record& record : records)
        texts.append(record.value(field));
    return texts;
}

// Worked out by hand for 18/12/2026: born 03/11/2007, 19 years to 03/11/2026 and 27 + 18 days since; 6985 days
// in all (19 × 365 + 5 leap days + 45). Born 29/02/2004: the birthday of 2026 falls on 28/02, 22 years then and
// 293 days since; 8328 days in all (22 × 365 + 6 leap days + 293 − 1, the 29th itself not reached again).
// Each value with its heading, as object navigation names it; the rows joined as the notification tells them.
QString Headed(std::string_view heading, const QString& value)
{
    return Shown(heading) + QLatin1Char(' ') + value;
}

QStringList Rows(int years, int beyond, int days)
{
    return {Headed(programtexts::AgeLineHeading, AgeLine(years, beyond)),
            Headed(programtexts::DaysHeading, QString::number(days)),
            Headed(programtexts::HoursHeading, QString::number(days * 24))};
}

const QStringList FirstRows = Rows(19, 45, 6985);
const QString FirstSentence = FirstRows.join(QStringLiteral(". "));
const QString SecondSentence = Rows(22, 293, 8328).join(QStringLiteral(". "));

} // namespace

class TestHeardOnWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void resultsNotified();
    void noNotificationWithoutResults_data();
    void noNotificationWithoutResults();
    void valuesNamedWithTheirHeadings();
    void windowInOrderSeen();
    void messageBoxReadOnOpening_data();
    void messageBoxReadOnOpening();
    void aboutBoxReadOnOpening();

private:
    void Calculate(const QString& birth);

    ProgramFixture m_program;
};

void TestHeardOnWindows::initTestCase()
{
    QVERIFY(Log().Open());
    QVERIFY(m_program.Start(Today));
    QVERIFY2(!Tree(Log(), Main).isEmpty(), "no tree logged: run with the stand-in in the prefix (uiastandin/)");
}

void TestHeardOnWindows::cleanupTestCase()
{
    m_program.Stop();
}

void TestHeardOnWindows::init()
{
    m_program.ForgetBoxes();
}

void TestHeardOnWindows::Calculate(const QString& birth)
{
    Type(birth);
    ClickCalcola();
}

// Each result told as it appears, heading then value, the second replacing the first; the focus stays put.
void TestHeardOnWindows::resultsNotified()
{
    const qsizetype mark = Log().Mark();
    Calculate(QStringLiteral("03/11/2007"));
    Calculate(QStringLiteral("29/02/2004"));
    const QList<Record> told = Log().Since(mark, QStringLiteral("notification"));
    QCOMPARE(Fields(told, 5), QStringList({FirstSentence, SecondSentence}));
    QCOMPARE(Fields(told, 4), QStringList({RESULTS_PROCESSING, RESULTS_PROCESSING}));
    QCOMPARE(QApplication::focusWidget(), Main->Button1);
}

void TestHeardOnWindows::noNotificationWithoutResults_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("boxShown");
    QTest::newRow("no such date") << QStringLiteral("31/02/2007") << true;
    QTest::newRow("not a date") << QStringLiteral("abc") << true;
    QTest::newRow("empty entry") << QString() << true;
    QTest::newRow("activation") << QString() << false;
}

void TestHeardOnWindows::noNotificationWithoutResults()
{
    QFETCH(QString, entry);
    QFETCH(bool, boxShown);
    Calculate(QStringLiteral("03/11/2007"));
    const qsizetype mark = Log().Mark();
    if (boxShown) {
        Calculate(entry);
        QVERIFY(m_program.Boxes().WaitForSeen(1));
    } else {
        RunActivation();
    }
    QVERIFY(!m_program.Boxes().GaveUp());
    QCOMPARE(Fields(Log().Since(mark, QStringLiteral("notification")), 5), QStringList());
}

// Object navigation speaks each value with its heading; no value element is named by its heading alone.
void TestHeardOnWindows::valuesNamedWithTheirHeadings()
{
    Calculate(QStringLiteral("03/11/2007"));
    const QStringList names = ChildNames(Tree(Log(), Main), QStringLiteral("Group"));
    for (const QString& row : FirstRows)
        QVERIFY2(names.contains(row), qPrintable(names.join('|')));
}

// Top to bottom as the window shows them; then the menu bar and the status bar.
void TestHeardOnWindows::windowInOrderSeen()
{
    Calculate(QStringLiteral("03/11/2007"));
    const QList<Element> tree = Tree(Log(), Main);
    QStringList seen;
    for (const Element& element : tree) {
        if (element.depth == 1)
            seen.append(element.type);
    }
    QCOMPARE(ChildNames(tree, QStringLiteral("Group")),
             QStringList({Shown(programtexts::EntryHeading), Shown(programtexts::EntryHeading), "Calcola",
                          Shown(programtexts::AgeLineHeading), FirstRows[0], Shown(programtexts::DaysHeading),
                          FirstRows[1], Shown(programtexts::HoursHeading), FirstRows[2]}));
    QCOMPARE(seen, QStringList({"Group", "MenuBar", "StatusBar"}));
}

void TestHeardOnWindows::messageBoxReadOnOpening_data()
{
    QTest::addColumn<QString>("entry"); // typed and calculated; "Confirm" is asked by closing the window
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("focused"); // the default button's name
    QTest::addColumn<QString>("answer");
    QTest::newRow("empty entry") << QString() << platform::ApplicationTitle() << Shown(programtexts::EmptyEntry)
                                 << QStringLiteral("OK") << QStringLiteral("OK");
    QTest::newRow("Error") << QStringLiteral("abc") << Shown(programtexts::ErrorTitle) << ErrorBoxText()
                           << QStringLiteral("OK") << QStringLiteral("OK");
    QTest::newRow("Confirm") << QString() << Shown(programtexts::ConfirmTitle) << Shown(programtexts::CloseQuestion)
                             << QStringLiteral("Yes") << QStringLiteral("&No");
}

// As NVDA and Narrator read a box on opening: a dialog window named by its title, its text an element of its own,
// the focus told on its default button.
void TestHeardOnWindows::messageBoxReadOnOpening()
{
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, focused);
    QFETCH(QString, answer);
    const qsizetype mark = Log().Mark();
    QStringList events;
    QList<Element> tree;
    m_program.Boxes().Plan(Reply{.button = answer, .whileOpen = [&](QMessageBox* box) {
                                     events = EventsSince(Log(), mark);
                                     tree = Tree(Log(), box);
                                 }});
    if (title == Shown(programtexts::ConfirmTitle))
        Main->close();
    else
        Calculate(entry);
    QVERIFY(m_program.Boxes().WaitForSeen(1));
    QVERIFY(!m_program.Boxes().GaveUp());
    QVERIFY2(events.contains(QStringLiteral("AutomationFocusChanged Button ") + focused), qPrintable(events.join('|')));
    QVERIFY(IsDialogNamed(tree, title));
    QVERIFY2(TextsOf(tree).contains(text), qPrintable(TextsOf(tree).join('|')));
}

void TestHeardOnWindows::aboutBoxReadOnOpening()
{
    const qsizetype mark = Log().Mark();
    QVERIFY(about::OpenAboutBox());
    const QStringList events = EventsSince(Log(), mark);
    const QList<Element> tree = Tree(Log(), AboutBox);
    QVERIFY(about::DismissAboutBox());
    QVERIFY2(events.contains(QStringLiteral("AutomationFocusChanged Button OK")), qPrintable(events.join('|')));
    QVERIFY(IsDialogNamed(tree, Shown(programtexts::AboutTitle)));
    QCOMPARE(TextsOf(tree).mid(0, 3), QStringList({Shown(programtexts::ProductName), Shown(programtexts::Version),
                                                   Shown(programtexts::AboutLabel2)}));
}

PROGRAMTEST_MAIN(TestHeardOnWindows)
#include "tst_heard_on_windows.moc"
