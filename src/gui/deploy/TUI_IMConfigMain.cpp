/*
 * Runs the first-configuration wizard as a stack of pages driven by a WizardController. BuildPages
 * creates every page once and maps each WizardPage value to its widget. Each button then follows
 * the same cycle: TakeFields copies the edits into the controller's fields, the controller step
 * runs, and ShowView picks the page from the view and rewrites every label, edit, step colour and
 * button state. The controller's changed callback redraws in the middle of long steps. The finish
 * button accepts the dialog once FinishWizard succeeds.
 */
#include "gui/deploy/TUI_IMConfigMain.h"

#include "core/app/TIMRoot.h"
#include "core/org/AdminAccount.h"
#include "gui/deploy/TUI_ClientURL.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace gui {

namespace t = core::wizard_texts;
using core::WizardPage;

TUI_IMConfigMain::TUI_IMConfigMain(core::TIMRoot& root, QWidget* parent) : QDialog(parent), root_(root) {
    setObjectName("TUI_IMConfigMain");
    EnsureMessagePump();
    core::WizardEnvironment env = core::DefaultWizardEnvironment();
    // The sign-in callback refers to root, so it may only run while root exists.
    env.autoSignIn = [&root] { core::AutoSignIn(root); };
    controller_ =
        std::make_unique<core::WizardController>(root.GetPrompter(), root.Db(), services_.groups, env);
    // Runs on every controller change, redrawing and painting in the middle of a step; user input
    // stays queued until the step returns.
    controller_->changed = [this] {
        ShowView();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    setWindowTitle(QString::fromStdString(root.ProductTitle()));
    auto* layout = new QVBoxLayout(this);
    caption_ = new QLabel(QString::fromStdString(root.ProductTitle()), this);
    QFont big = caption_->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    caption_->setFont(big);
    layout->addWidget(caption_);
    intro_ = new QLabel(QString::fromUtf8(t::kIntro), this);
    intro_->setObjectName("lblIntro");
    layout->addWidget(intro_);
    hotline_ = new QLabel(QString::fromStdString(core::WizardHotline(root.Branding())), this);
    hotline_->setObjectName("lblHotline");
    layout->addWidget(hotline_);
    auto* indicator = new QHBoxLayout();
    indicator->setSpacing(0);
    const char* stepCaptions[3] = {t::kStep1, t::kStep2, t::kStep3};
    for (int i = 0; i < 3; ++i) {
        steps_[i] = new QLabel(QString::fromUtf8(stepCaptions[i]), this);
        steps_[i]->setObjectName(QStringLiteral("pnlStep%1").arg(i + 1));
        steps_[i]->setAlignment(Qt::AlignCenter);
        // Needed so the Window colour that ShowView puts in the palette shows as the label
        // background.
        steps_[i]->setAutoFillBackground(true);
        indicator->addWidget(steps_[i], 1);
    }
    layout->addLayout(indicator);
    stack_ = new QStackedWidget(this);
    layout->addWidget(stack_, 1);
    BuildPages();
    resize(640, 480);
}

TUI_IMConfigMain::~TUI_IMConfigMain() = default;

// Stack order follows the order of the calls. ShowView finds a page only through pages_, and
// pages_.at throws for a page that was never added.
QWidget* TUI_IMConfigMain::AddPage(WizardPage page, const char* name) {
    auto* w = new QWidget(stack_);
    w->setObjectName(name);
    w->setWindowTitle(QString::fromUtf8(core::WizardPageCaption(page)));
    stack_->addWidget(w);
    pages_[page] = w;
    return w;
}

QPushButton* TUI_IMConfigMain::Button(QWidget* page, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), page);
    b->setObjectName(name);
    // No auto-default, so Enter in an edit only fires its returnPressed connections and never
    // presses a page button.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* TUI_IMConfigMain::Edit(QWidget* page, const char* name, int maxLength) {
    auto* e = new QLineEdit(page);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

void TUI_IMConfigMain::BuildPages() {
    // Choice of the database.
    QWidget* select = AddPage(WizardPage::DBSelect, "TabDBSelect");
    auto* selectLayout = new QVBoxLayout(select);
    QPushButton* existing = Button(select, "btnUseExisting", t::kUseExisting);
    QPushButton* install = Button(select, "btnInstallDefault", t::kInstallDefault);
    selectLayout->addWidget(existing);
    selectLayout->addWidget(install);
    selectLayout->addStretch(1);

    // An existing database.
    QWidget* dbCfg = AddPage(WizardPage::SetDBCfg, "TabSetDBCfg");
    auto* dbLayout = new QVBoxLayout(dbCfg);
    dbTitle_ = new QLabel(dbCfg);
    dbTip_ = new QLabel(dbCfg);
    dbTip_->setWordWrap(true);
    dbLayout->addWidget(dbTitle_);
    dbLayout->addWidget(dbTip_);
    dbIp_ = Edit(dbCfg, "DBipedit", 20);
    dbPort_ = Edit(dbCfg, "SknedtPort", 5);
    // Digits only, empty allowed; with the length limit of five, the largest port text is 99999.
    dbPort_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), dbPort_));
    dbUser_ = Edit(dbCfg, "DBuseredit", 20);
    dbPassword_ = Edit(dbCfg, "DBpsw", 20);
    dbPassword_->setEchoMode(QLineEdit::Password);
    for (QLineEdit* e : {dbIp_, dbPort_, dbUser_, dbPassword_})
        dbLayout->addWidget(e);
    // Enter moves through ip, port, user and password, then wraps back to ip.
    connect(dbIp_, &QLineEdit::returnPressed, dbPort_, qOverload<>(&QWidget::setFocus));
    connect(dbPort_, &QLineEdit::returnPressed, dbUser_, qOverload<>(&QWidget::setFocus));
    connect(dbUser_, &QLineEdit::returnPressed, dbPassword_, qOverload<>(&QWidget::setFocus));
    connect(dbPassword_, &QLineEdit::returnPressed, dbIp_, qOverload<>(&QWidget::setFocus));
    auto* dbButtons = new QHBoxLayout();
    QPushButton* back = Button(dbCfg, "btnBack", t::kBack);
    QPushButton* test = Button(dbCfg, "btnTestDb", t::kTestConnection);
    QPushButton* saveDb = Button(dbCfg, "btnSaveDb", t::kSaveAndConnect);
    dbButtons->addWidget(back);
    dbButtons->addStretch(1);
    dbButtons->addWidget(test);
    dbButtons->addWidget(saveDb);
    dbLayout->addLayout(dbButtons);

    // Added without content so that this page value still has a widget in pages_.
    AddPage(WizardPage::SetIMCfg, "TabSetIMCfg");

    // This machine's address.
    QWidget* apps = AddPage(WizardPage::SetAppsCfg, "TabSetAppsCfg");
    auto* appsLayout = new QVBoxLayout(apps);
    appsIp_ = Edit(apps, "AppsIPEdit", 20);
    QPushButton* saveApps = Button(apps, "btnSaveApps", t::kSaveAndConnect);
    appsLayout->addWidget(appsIp_);
    appsLayout->addWidget(saveApps, 0, Qt::AlignRight);
    appsLayout->addStretch(1);

    // The storage folder.
    QWidget* path = AddPage(WizardPage::SetFilePathCfg, "TabSetFilePathCfg");
    auto* pathLayout = new QVBoxLayout(path);
    auto* pathLine = new QHBoxLayout();
    // Read-only: the folder changes only through the browse button or through ShowView.
    folder_ = Edit(path, "FilePathEdit", 32767);
    folder_->setReadOnly(true);
    QPushButton* browse = Button(path, "btnBrowse", t::kBrowse);
    pathLine->addWidget(folder_, 1);
    pathLine->addWidget(browse);
    pathLayout->addLayout(pathLine);
    QPushButton* finish = Button(path, "btnFinish", t::kFinish);
    pathLayout->addWidget(finish, 0, Qt::AlignRight);
    pathLayout->addStretch(1);

    // Busy, failure and success pages.
    QWidget* busy = AddPage(WizardPage::Connecting, "TabConnecting");
    auto* busyLayout = new QVBoxLayout(busy);
    auto* busyImage = new QLabel(busy);
    // The install folder string is joined directly to the relative path, so it must end with a
    // separator. The movie belongs to the label and runs from the start.
    auto* movie =
        new QMovie(QString::fromStdString(root_.InstallFolder() + "image/wait.gif"), QByteArray(), busyImage);
    busyImage->setMovie(movie);
    movie->start();
    busyLayout->addWidget(busyImage, 0, Qt::AlignCenter);
    busyLayout->addWidget(new QLabel(QString::fromUtf8(t::kBusy), busy), 0, Qt::AlignCenter);

    QWidget* fail = AddPage(WizardPage::ConnectFail, "TabConnectFail");
    auto* failLayout = new QVBoxLayout(fail);
    failTitle_ = new QLabel(fail);
    failTip_ = new QLabel(fail);
    failTip_->setWordWrap(true);
    QPushButton* retry = Button(fail, "btnReturnToConfig", t::kBackToConfig);
    failLayout->addWidget(failTitle_);
    failLayout->addWidget(failTip_);
    failLayout->addWidget(retry, 0, Qt::AlignRight);

    QWidget* success = AddPage(WizardPage::ConnectSuccessful, "TabConnectSuccessful");
    auto* successLayout = new QVBoxLayout(success);
    successTitle_ = new QLabel(success);
    successLine_ = new QLabel(success);
    QPushButton* successNext = Button(success, "btnSuccessNext", t::kNext);
    successLayout->addWidget(successTitle_);
    successLayout->addWidget(successLine_);
    successLayout->addWidget(successNext, 0, Qt::AlignRight);

    QWidget* summary = AddPage(WizardPage::DBSuccess, "TabDBSuccess");
    auto* summaryLayout = new QVBoxLayout(summary);
    installedTitle_ = new QLabel(summary);
    summary_ = new QLabel(summary);
    summary_->setObjectName("lblSummary");
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* saveSummary = Button(summary, "btnSaveSummary", t::kSaveSummary);
    QPushButton* dbNext = Button(summary, "btnDbNext", t::kNext);
    summaryLayout->addWidget(installedTitle_);
    summaryLayout->addWidget(summary_);
    auto* summaryButtons = new QHBoxLayout();
    summaryButtons->addStretch(1);
    summaryButtons->addWidget(saveSummary);
    summaryButtons->addWidget(dbNext);
    summaryLayout->addLayout(summaryButtons);

    // Wraps a controller step. Fields are taken first so the step sees the current edits, and the
    // view is shown last. ShowView overwrites every edit from the view, so reversing the order
    // would drop unsaved typing.
    auto run = [this](auto step) {
        return [this, step] {
            TakeFields();
            step();
            ShowView();
        };
    };
    connect(existing, &QPushButton::clicked, this, run([this] { controller_->UseExistingDatabase(); }));
    connect(install, &QPushButton::clicked, this, run([this] { controller_->InstallDefaultDatabase(); }));
    connect(back, &QPushButton::clicked, this, run([this] { controller_->Back(); }));
    connect(test, &QPushButton::clicked, this, run([this] { controller_->TestDatabase(); }));
    connect(saveDb, &QPushButton::clicked, this, run([this] { controller_->SaveAndConnectDatabase(); }));
    connect(saveApps, &QPushButton::clicked, this, run([this] { controller_->SaveAppsAddress(); }));
    // click() does nothing while the button is disabled, so Enter in the field follows the save
    // button's state.
    connect(appsIp_, &QLineEdit::returnPressed, saveApps, &QPushButton::click);
    connect(retry, &QPushButton::clicked, this, run([this] { controller_->ReturnToConfig(); }));
    connect(successNext, &QPushButton::clicked, this, run([this] { controller_->SuccessNext(); }));
    connect(dbNext, &QPushButton::clicked, this, run([this] { controller_->DatabaseNext(); }));
    // Not wrapped by run: saving the summary neither reads the edits nor redraws.
    connect(saveSummary, &QPushButton::clicked, this, &TUI_IMConfigMain::SaveSummary);
    connect(browse, &QPushButton::clicked, this, [this] {
        // A cancelled picker returns an empty string, and the folder is left as it was. A newly
        // chosen folder reaches the controller only with the next TakeFields.
        QString chosen = QFileDialog::getExistingDirectory(this, QString(), folder_->text());
        if (!chosen.isEmpty())
            folder_->setText(chosen);
    });
    connect(finish, &QPushButton::clicked, this, [this] {
        TakeFields();
        // On success the dialog is accepted without a final ShowView; on failure the view shows
        // what the controller reported.
        if (controller_->FinishWizard())
            accept();
        else
            ShowView();
    });
}

void TUI_IMConfigMain::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // OnShow runs only on the first show; later shows change nothing.
    if (shown_)
        return;
    shown_ = true;
    controller_->OnShow();
    ShowView();
}

QWidget* TUI_IMConfigMain::CurrentPage() const {
    return stack_->currentWidget();
}

void TUI_IMConfigMain::TakeFields() {
    // Copies every edit of every page, whichever page is current.
    core::WizardView& v = controller_->Fields();
    v.db.ip = dbIp_->text().toStdString();
    v.db.port = dbPort_->text().toStdString();
    v.db.user = dbUser_->text().toStdString();
    v.db.password = dbPassword_->text().toStdString();
    v.appsIp = appsIp_->text().toStdString();
    v.folder = folder_->text().toStdString();
}

void TUI_IMConfigMain::ShowView() {
    const core::WizardView& v = controller_->View();
    stack_->setCurrentWidget(pages_.at(v.page));
    for (int i = 0; i < 3; ++i) {
        QPalette palette = steps_[i]->palette();
        // Steps count from 1. For step 2, only steps_[1] takes the current colour; a step of 0 or
        // above 3 gives all three the other colour.
        unsigned rgb = v.step == i + 1 ? t::kStepCurrentRgb : t::kStepOtherRgb;
        palette.setColor(QPalette::Window, QColor(ColourName(rgb)));
        steps_[i]->setPalette(palette);
    }
    dbTitle_->setText(QString::fromStdString(v.dbTitle));
    dbTitle_->setStyleSheet(QStringLiteral("color: %1;").arg(ColourName(v.dbTitleRgb)));
    // The summary page repeats the database title's text and colour.
    installedTitle_->setText(dbTitle_->text());
    installedTitle_->setStyleSheet(dbTitle_->styleSheet());
    dbTip_->setText(QString::fromStdString(v.dbTip));
    // Every edit is rewritten from the view, so anything typed after the last TakeFields is
    // replaced here.
    dbIp_->setText(QString::fromStdString(v.db.ip));
    dbPort_->setText(QString::fromStdString(v.db.port));
    dbUser_->setText(QString::fromStdString(v.db.user));
    dbPassword_->setText(QString::fromStdString(v.db.password));
    appsIp_->setText(QString::fromStdString(v.appsIp));
    folder_->setText(QString::fromStdString(v.folder));
    failTitle_->setText(QString::fromStdString(v.failTitle));
    failTip_->setText(QString::fromStdString(v.failTip));
    successTitle_->setText(QString::fromStdString(v.successTitle));
    successLine_->setText(QString::fromStdString(v.successLine));
    summary_->setText(QString::fromStdString(v.summary));
    // The buttons are found again by the object names given in BuildPages, so a name changed there
    // must be changed here too.
    pages_.at(WizardPage::SetDBCfg)->findChild<QPushButton*>("btnTestDb")->setEnabled(v.testEnabled);
    pages_.at(WizardPage::SetDBCfg)->findChild<QPushButton*>("btnSaveDb")->setEnabled(v.saveDbEnabled);
    pages_.at(WizardPage::SetAppsCfg)->findChild<QPushButton*>("btnSaveApps")->setEnabled(v.saveAppsEnabled);
    pages_.at(WizardPage::SetFilePathCfg)->findChild<QPushButton*>("btnFinish")->setEnabled(v.finishEnabled);
    // Any other focus value, including an empty one, leaves the focus where it is.
    if (v.focus == "ip")
        dbIp_->setFocus();
    else if (v.focus == "port")
        dbPort_->setFocus();
    else if (v.focus == "user")
        dbUser_->setFocus();
    else if (v.focus == "password")
        dbPassword_->setFocus();
}

void TUI_IMConfigMain::SaveSummary() {
    // The filter list is "description|pattern|description|pattern"; the descriptions carry their pattern.
    QStringList parts = QString::fromUtf8(t::kSummaryFilter).split('|');
    // Parts 0 and 2 are the two filter descriptions; QStringList::value gives an empty string for
    // a missing part.
    const QString textFilter = parts.value(0);
    QString filter;
    QString name =
        QFileDialog::getSaveFileName(this, QString(), QString(), textFilter + ";;" + parts.value(2), &filter);
    // Cancelling the save dialog writes nothing.
    if (name.isEmpty())
        return;
    // Filter number 1 when the text filter was chosen, otherwise 2, including when no filter was
    // reported. The summary is passed through Utf8ToGbk and written with WriteFileAtomic.
    std::string file = core::SummaryFileName(name.toStdString(), filter == textFilter ? 1 : 2);
    platform::WriteFileAtomic(file, platform::Utf8ToGbk(controller_->View().summary));
}

} // namespace gui
