// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Unit1.h"

#include "lookup/ConnectionSetting.h"
#include "lookup/DatabaseLocator.h"
#include "lookup/DictionaryTable.h"
#include "lookup/Error.h"
#include "lookup/SqliteStore.h"
#include "lookup/SearchFlow.h"
#include "lookup/VolumeCache.h"
#include "ui/Accessibility.h"
#include "ui/Announcement.h"
#include "ui/Application.h"
#include "ui/DataSource.h"
#include "ui/Desktop.h"
#include "ui/EntryMemo.h"
#include "ui/FormFonts.h"
#include "ui/SearchBoxAdapter.h"
#include "ui/SearchEdit.h"
#include "ui/SpellingAssistant.h"
#include "ui/ThemeColours.h"
#include "ui/Unit2.h"
#include "ui/WordGrid.h"
#include "ui_Unit1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>

#ifdef _WIN32
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

TForm1* Form1 = nullptr;

TForm1::GlobalPointer::GlobalPointer(TForm1* f) : form(f) {
    Form1 = f;
}

TForm1::GlobalPointer::~GlobalPointer() {
    if (Form1 == form)
        Form1 = nullptr;
}

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), global_(this), ui_(std::make_unique<Ui::TForm1>()) {
    build(nullptr);
}

TForm1::TForm1(const QString& connectionString, QWidget* parent)
    : QWidget(parent), global_(this), ui_(std::make_unique<Ui::TForm1>()) {
    build(&connectionString);
}

TForm1::~TForm1() {
    // The bound controls let go of the table before the children go, in whatever order.
    DataSource1->setDataSet(nullptr);
}

void TForm1::build(const QString* connectionString) {
    ui::form_fonts::installSubstitutions();
    ui::accessibility::installFactory();
    ADOTable1 = new lookup::DictionaryTable(QStringLiteral("ADOTable1"), this);
    // The window shows one volume; it keeps a few for going back, not the whole dictionary.
    ADOTable1->volumeCache().setLimit(
        lookup::VolumeCache::defaultLimit(lookup::VolumeCache::kWindowDefaultMebibytes));
    DataSource1 = new ui::DataSource(this);
    DataSource1->setDataSet(ADOTable1);

    ui_->setupUi(this);
    EFam = ui_->EFam;
    Label1 = ui_->Label1;
    Button1 = ui_->Button1;
    Label4 = ui_->Label4;
    DBGridEh1 = ui_->DBGridEh1;
    DBMemo1 = ui_->DBMemo1;
    ui::form_fonts::usePixelSizes(this);
    desktop::afterFirstPaint(this, [this] { setWindowIcon(desktop::mainWindowIcon()); });
    // A fixed single border with the system menu and the minimise button, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    DBGridEh1->setDataSource(DataSource1);
    DBMemo1->setDataSource(DataSource1);
    applyThemeColours();
    describeForAssistiveTechnology();
    // No key opened the About window; F1 does, wherever the focus is in this window.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &TForm1::Button1Click);
    // Esc leaves the entry text for the search box, where typing goes on.
    auto* back = new QShortcut(QKeySequence(Qt::Key_Escape), DBMemo1);
    back->setContext(Qt::WidgetShortcut);
    connect(back, &QShortcut::activated, this, [this] { EFam->setFocus(Qt::ShortcutFocusReason); });
    EFam->setFocus();
    centreOnScreen();

    loadTable(connectionString);
    FormCreate();
    Spelling = new ui::SpellingAssistant(*EFam, *ADOTable1, *this);
    // The "LAT" mark and the placeholder are all that show the switch; a reader hears it.
    connect(EFam, &ui::SearchEdit::typingSwitched, this,
            [this] { Spelling->announcement()->announce(EFam->typingName()); });
}

void TForm1::loadTable(const QString* connectionString) {
    if (connectionString)
        ADOTable1->setConnectionString(*connectionString);
    ADOTable1->setTableName(property("ADOTable1_TableName").toString());
    // A dictionary that cannot be opened is reported at once, before the window shows; the
    // window is still built, with the table closed.
    if (property("ADOTable1_Active").toBool())
        ui::application::guarded([this] { ADOTable1->setActive(true); });
}

void TForm1::centreOnScreen() {
    if (const QScreen* s = screen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), s->geometry()));
}

void TForm1::applyThemeColours() {
    namespace colours = ui::theme_colours;
    const QPalette& theme = palette();
    auto recolour = [](QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
        QPalette p = widget->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            p.setColor(group, role, colour);
        widget->setPalette(p);
    };
    const QColor text = colours::formText(theme);
    for (QWidget* field : {static_cast<QWidget*>(EFam), static_cast<QWidget*>(DBMemo1),
                           static_cast<QWidget*>(DBGridEh1)})
        recolour(field, QPalette::Text, text);
    // The empty box's "Latin" in the theme's faint placeholder colour, as far as it reads.
    recolour(
        EFam, QPalette::PlaceholderText,
        colours::readableOn(theme.color(QPalette::PlaceholderText), theme.color(QPalette::Base)));
    recolour(Label4, QPalette::WindowText,
             colours::textColour(QColor(0, 0, 128), theme.color(QPalette::Window), theme));
    recolour(Button1, QPalette::ButtonText,
             colours::textColour(Qt::black, theme.color(QPalette::Button), theme));
}

void TForm1::describeForAssistiveTechnology() {
    // The names are the window's own words; the descriptions say what each control is for.
    Label1->setBuddy(EFam);
    EFam->setAccessibleName(Label1->text());
    EFam->setAccessibleDescription(
        tr("Type a word: the list jumps to the first headword that begins with it"));
    DBMemo1->setAccessibleName(QStringLiteral("Статья"));
    DBMemo1->setAccessibleDescription(tr("The entry text of the current headword"));
    DBGridEh1->setAccessibleName(QStringLiteral("Список слов"));
    DBGridEh1->setAccessibleDescription(
        tr("The headwords of the dictionary, the current one selected"));
    Button1->setAccessibleName(tr("About the program"));
    Button1->setAccessibleDescription(tr("Opens the About window (F1)"));
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::StyleChange: applyThemeColours(); break;
    default: break;
    }
}

bool TForm1::focusNextPrevChild(bool next) {
    // Tab keeps to the search box and the list. Shift+Tab from the box reaches the entry text
    // too, so that its text can be selected and copied without a mouse; from there it goes on
    // to the list, and Tab or Esc returns to the box.
    QWidget* from = focusWidget();
    QWidget* to = nullptr;
    if (!next && from == EFam)
        to = DBMemo1;
    else if (!next && from == DBMemo1)
        to = DBGridEh1;
    else if (next && from == DBMemo1)
        to = EFam;
    if (!to)
        return QWidget::focusNextPrevChild(next);
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Closing the main window ends the program, About windows or not.
    if (event->isAccepted())
        QCoreApplication::quit();
}

void TForm1::EFamChange() {
    ui::application::guarded([this] {
        const ui::SearchBoxAdapter box(*EFam);
        lookup::search_flow::EFamChange(box, *ADOTable1);
    });
}

void TForm1::FormCreate() {
#ifdef _WIN32
    LoadKeyboardLayoutW(L"00000419", KLF_ACTIVATE);
#else
    // No per-program keyboard layouts here: the search box itself types ЙЦУКЕН.
    EFam->setRussianLayout(true);
#endif
}

void TForm1::EFamKeyDown(int key, Qt::KeyboardModifiers) {
    ui::application::guarded([key] {
        ui::SearchBoxAdapter box(*Form1->EFam);
        lookup::search_flow::EFamKeyDown(box, key);
    });
}

void TForm1::Button1Click() {
    ui::application::guarded([] {
        TForm2* about = about::open(Form1, [] { about::giveFocus(Form1->EFam); });
        about->setDictionaryNotice(Form1->dictionaryNotice());
    });
}

QString TForm1::dictionaryNotice() const {
    // Only for the window's notice: a dictionary that cannot be read simply has none here, and
    // the table reports its own failures when it opens.
    try {
        const lookup::DatabaseLocation location =
            lookup::locateDatabase(lookup::ConnectionSetting::parse(ADOTable1->ConnectionString()));
        if (location.format != lookup::StoreFormat::Sqlite)
            return {};
        return lookup::sqlite_store::readNotice(location.path);
    } catch (const lookup::Error&) {
        return {};
    }
}

void TForm1::DBGridEh1CellClick(int) {
    ui::application::guarded([] {
        ui::SearchBoxAdapter box(*Form1->EFam);
        lookup::search_flow::DBGridEh1CellClick(box);
    });
}
