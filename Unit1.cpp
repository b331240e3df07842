// SPDX-FileCopyrightText: 2026 The Vorlenta developers
// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include "Unit2.h"
#include "core/age.h"
#include "platform/access/accessiblelabel.h"
#include "platform/access/contrast.h"
#include "platform/access/formcolours.h"
#include "platform/access/keyboard.h"
#include "platform/access/readingorder.h"
#include "platform/access/statuspanel.h"
#include "platform/access/systemcolours.h"
#include "platform/access/valuename.h"
#include "platform/boxes/messagebox.h"
#include "platform/boxes/placement.h"
#include "platform/runtime/activation.h"
#include "platform/runtime/datetext.h"
#include "platform/runtime/formenabling.h"
#include "platform/runtime/formscale.h"
#include "platform/runtime/guard.h"
#include "platform/runtime/sessionclient.h"
#include "platform/shape/redraw.h"
#include "platform/shape/region.h"

#include "resources/vorlenta16.xpm"
#include "resources/vorlenta32.xpm"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

#include <initializer_list>
#include <optional>
#include <utility>

TMain* Main = nullptr;

QString TodayText;
QString BirthText;
std::int32_t BirthDay = 0, BirthMonth = 0, BirthYear = 0;
std::int32_t TodayDay = 0, TodayMonth = 0, TodayYear = 0;
std::int32_t AgeDays = 0;
bool ShrinkPhase = false;
std::int32_t RegionStep = 0;

namespace {

constexpr int DesignClientHeight = 274; // status bar included
constexpr int FontPixelHeight = 13;

// Plain decimal, as every number the window shows.
QString DecimalText(std::int32_t value)
{
    return QString::fromStdString(core::IntToStr(value));
}

// A system font, kept whole rather than inherited from the window.
QFont SystemFont(const char* className)
{
    QFont font = QApplication::font(className);
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

} // namespace

TMain::TMain(QWidget* parent)
    : QMainWindow(parent)
{
    Main = this;
    setupUi(this);
    // In this order: the colours need the status panel, the scaling measures the fonts set before it, and
    // FormCreate finds everything it touches made.
    SetupWindow();
    PairResultRows();
    SetupFonts();
    SetupStatusPanel();
    platform::FollowSystemColours(this, [this] { SetupColours(); });
    SetupTimer();
    ResultsAnnouncement = new platform::Announcement(this);
    // The results reached from where the focus is, with or without moving it.
    QList<platform::AccessibleLabel*> values;
    for (const ResultRow& row : ResultRows())
        values.append(row.value);
    for (QWidget* control : std::initializer_list<QWidget*>{Edit1, Button1})
        platform::DescribeWithValues(control, values);
    platform::ReadInOrderSeen(ClientArea);
    ScaleToFont();
    ConnectHandlers();

    platform::Guarded(this, [this] { FormCreate(this); });
    Edit1->setFocus(); // first in the tab order: it takes the focus when the window is first activated
    platform::CentreOnDesktopAtFirstShowing(this);
    platform::RedrawWholeOnceMoreWhenShown(this);
    platform::PrepareForWindowRgn(this); // the closing animation's regions
}

void TMain::SetupWindow()
{
    // From data compiled in, as the application icon. The title bar takes the small one, a taskbar the large.
    QIcon icon{QPixmap(vorlenta16)};
    icon.addPixmap(QPixmap(vorlenta32));
    setWindowIcon(icon);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
}

QList<TMain::ResultRow> TMain::ResultRows() const
{
    return {{Label7, Label6}, {Label1, Label5}, {Label3, Label4}};
}

// Each heading labels its value for assistive technology, which names the value by it.
void TMain::PairResultRows()
{
    for (const ResultRow& row : ResultRows()) {
        row.heading->setBuddy(row.value);
        row.value->setAccessibleName(row.heading->text());
    }
}

void TMain::SetupFonts()
{
    // Pixel heights cannot be stored with the form, only points.
    QFont windowFont = font();
    windowFont.setPixelSize(FontPixelHeight);
    setFont(windowFont);
    MainMenu1->setFont(SystemFont("QMenuBar"));
    StatusBar1->setFont(SystemFont("QStatusBar"));
}

void TMain::SetupStatusPanel()
{
    StatusPanel0 = new platform::StatusPanel(StatusBar1);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // never widens the window
    StatusBar1->addWidget(StatusPanel0, 1);
    StatusBar1->setAutoFillBackground(true);
}

void TMain::SetupColours()
{
    platform::Recolour(this, QColor(platform::FormBackground));
    // The menu bar in the system's own, not the window's.
    QPalette menuPalette = QApplication::palette(MainMenu1);
    menuPalette.setResolveMask(~QPalette::ResolveMask(0));
    MainMenu1->setPalette(menuPalette);
    QList<QLabel*> labels{Label2, StatusPanel0};
    for (const ResultRow& row : ResultRows()) {
        platform::Recolour(row.heading);
        platform::Recolour(row.value, QApplication::palette().color(QPalette::Light)); // the button highlight
        labels << row.heading << row.value;
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{Label2, StatusPanel0, Edit1})
        platform::Recolour(widget);
    // The window's colours are fixed, the text colours the scheme's: a dark scheme's light text would vanish.
    for (QLabel* label : labels)
        platform::KeepTextReadable(label, QPalette::WindowText, QPalette::Window);
    platform::KeepTextReadable(Edit1, QPalette::Text, QPalette::Base);
}

void TMain::SetupTimer()
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(Timer1Interval);
    Timer1->setTimerType(Qt::PreciseTimer); // a coarse timer may run 5 % late, off the animation's beat
    Timer1->start(); // a timer is enabled when loaded; FormCreate stops it
}

void TMain::ScaleToFont()
{
    platform::ScaleForm(this, DesignTextHeight);
    // Scaled apart, the area above the status bar and the bar itself can round past the scaled client height.
    ClientArea->setFixedHeight(platform::MulDiv(DesignClientHeight, QFontMetrics(font()).height(), DesignTextHeight)
                               - StatusBar1->height());
    Label2->adjustSize();
    for (const ResultRow& row : ResultRows())
        row.heading->adjustSize();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void TMain::ConnectHandlers()
{
    platform::OnEvent(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    platform::OnEvent(Info1, &QAction::triggered, this, [this] { Info1Click(Info1); });
    platform::OnEvent(Chiudi1, &QAction::triggered, this, [this] { Chiudi1Click(Chiudi1); });
    platform::OnEvent(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(Timer1); });
    ConnectSession();
    platform::InstallWindowKeys(this);
    platform::ActivationRecord::Instance().RegisterForm(this, [this] { FormActivate(this); });
}

void TMain::FormCreate(QObject*)
{
    ShrinkPhase = true;
    Timer1->stop();
    platform::SetExceptionHandler([this](QObject* sender, std::exception_ptr error) { AppException(sender, error); });
}

void TMain::ResetEntry(bool focusEntry)
{
    Edit1->setText(platform::DateToStr(platform::Date()));
    if (focusEntry)
        Edit1->setFocus(Qt::OtherFocusReason);
    if (Edit1->hasFocus())
        Edit1->selectAll();
}

void TMain::FormActivate(QObject*)
{
    ReadToday();
    ResetEntry(false);
}

void TMain::ReadToday()
{
    // Written in the program's own format, never the locale's, so that it always decodes.
    TodayText = platform::DateToStr(platform::Date());
    core::DecodeDateText(TodayText.toStdU32String(), TodayDay, TodayMonth, TodayYear);
    StatusPanel0->setText(QStringLiteral(" Abbiamo Calcolato fino al: ") + DecimalText(TodayDay) + QLatin1Char('.')
                          + DecimalText(TodayMonth) + QLatin1Char('.') + DecimalText(TodayYear));
}

void TMain::Button1Click(QObject*)
{
    if (Edit1->text().isEmpty()) {
        platform::ShowMessage(QStringLiteral("Inserire la data di nascita con separatore / !"));
        ResetEntry(true);
        return;
    }
    Label4->clear();
    Label5->clear();
    AgeDays = 0;
    BirthText = Edit1->text();
    core::DecodeDateText(BirthText.toStdU32String(), BirthDay, BirthMonth, BirthYear);
    const core::TDateParts birth{BirthDay, BirthMonth, BirthYear};
    if (!core::IsValidDate(birth))
        throw core::EConvertError("Invalid argument to date encode");
    // A window the window system never activated has not read today yet.
    if (TodayText.isEmpty())
        ReadToday();
    AgeDays = core::CountAgeDays(birth, {TodayDay, TodayMonth, TodayYear});
    Label5->setText(DecimalText(AgeDays));
    Label4->setText(DecimalText(core::AgeHours(AgeDays)));
    Label6->move(10, Label6->y());
    Label6->setText(QString::fromStdString(core::AgeLine(birth, {TodayDay, TodayMonth, TodayYear})));
    Label6->adjustSize();
    AnnounceResults();
}

void TMain::AnnounceResults()
{
    QStringList sentences;
    for (const ResultRow& row : ResultRows())
        sentences.append(platform::HeadedValue(row.heading->text(), row.value->text()));
    ResultsAnnouncement->announce(sentences.join(QStringLiteral(". ")));
}

void TMain::AppException(QObject*, std::exception_ptr)
{
    platform::ShowErrorBox(QStringLiteral("ERRORE: \r La dta di nascita va scritta correttamente\r"
                                          " GG/MM/AAAA  esempio  03/11/2007"));
    ResetEntry(true);
}

void TMain::Info1Click(QObject*)
{
    platform::SetFormEnabled(this, false);
    AboutBox->show();
    AboutBox->raise();
    AboutBox->activateWindow();
    platform::ActivationRecord::Instance().Activate(AboutBox);
}

void TMain::Chiudi1Click(QObject*)
{
    close();
}

void TMain::FormCloseQuery(QObject*, bool& CanClose)
{
    RegionStep = RegionStepStart;
    Timer1->start();
    if (platform::ShowConfirmBox(QStringLiteral("Termino ora? ?"))) {
        CanClose = true;
        return;
    }
    CanClose = false;
    Timer1->stop();
    const int W = platform::WindowWidth(this);
    const int H = platform::WindowHeight(this);
    platform::SetWindowRgn(this, platform::CreateRoundRectRgn(0, 0, W, H, 0, 0), true);
}

void TMain::Timer1Timer(QObject*)
{
    const int W = platform::WindowWidth(this);
    const int H = platform::WindowHeight(this);
    if (ShrinkPhase) {
        RegionStep += RegionStepPerTick;
        platform::SetWindowRgn(this,
                               platform::CreateRoundRectRgn(RegionStep, RegionStep, W - RegionStep, H - RegionStep,
                                                            ShrinkCornerEllipse, ShrinkCornerEllipse),
                               true);
    }
    if (RegionStep >= W) {
        ShrinkPhase = false;
        RegionStep = RegionStepStart;
    }
    if (!ShrinkPhase) {
        RegionStep += RegionStepPerTick;
        platform::Region split = platform::CreateRectRgn(0, 0, W / 2 - RegionStep, H);
        platform::CombineRgn(split, split, platform::CreateRectRgn(W / 2 + RegionStep, 0, W, H), platform::RGN_OR);
        platform::SetWindowRgn(this, std::move(split), true);
        if (RegionStep >= W / 2) {
            ShrinkPhase = true;
            RegionStep = RegionStepStart;
        }
    }
}

bool TMain::CloseQuery()
{
    if (const std::optional<bool> answer = platform::AwaitConfirmBoxAnswer())
        return *answer;
    bool CanClose = true;
    return platform::Guarded(this, [this, &CanClose] { FormCloseQuery(this, CanClose); }) && CanClose;
}

void TMain::closeEvent(QCloseEvent* event)
{
    // Ended by the session, which has had its answer already.
    if (EndingWithSession) {
        event->accept();
        return;
    }
    event->setAccepted(CloseQuery());
}

void TMain::ConnectSession()
{
    platform::SessionClient::Handlers handlers;
    handlers.mayEnd = [this](bool mayAsk) {
        SessionMayEnd = !mayAsk || CloseQuery();
        return SessionMayEnd;
    };
    // As a request to quit, which closes the windows.
    handlers.die = [this] {
        EndingWithSession = SessionMayEnd;
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
    };
    new platform::SessionClient(std::move(handlers), this);
}
