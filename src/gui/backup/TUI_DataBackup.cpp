#include "gui/backup/TUI_DataBackup.h"

#include "core/app/TIMRoot.h"
#include "core/backup/BackupPageTexts.h"
#include "core/config/InstallFolder.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gui {

namespace t = core::backup_page_texts;

QString SizeLineStyle(bool coloured) {
    if (!coloured)
        return QString();
    unsigned bgr = t::kSizeColour;
    unsigned red = bgr & 0xFF, green = (bgr >> 8) & 0xFF, blue = (bgr >> 16) & 0xFF;
    return QStringLiteral("color: #%1%2%3;")
        .arg(red, 2, 16, QChar('0'))
        .arg(green, 2, 16, QChar('0'))
        .arg(blue, 2, 16, QChar('0'));
}

void ShowBusyPicture(QLabel* label, QMovie*& movie, bool on) {
    if (movie) {
        movie->stop();
        label->setMovie(nullptr);
        delete movie;
        movie = nullptr;
    }
    label->clear();
    QString file = QString::fromStdString(core::InstallPath(t::kBusyPicture));
    if (on && QFileInfo::exists(file)) {
        movie = new QMovie(file, QByteArray(), label);
        label->setMovie(movie);
        movie->start();
    }
    label->setProperty("busy", on);
}

TUI_DataBackup::TUI_DataBackup(core::TIMRoot& root, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), root_(root), owner_(owner),
      target_(this, [this](int id) { OnNotification(id); }), controller_(root, target_) {
    setObjectName("TUI_DataBackup");
    setWindowTitle(QString::fromUtf8(t::kBackupTitle));
    setAttribute(Qt::WA_DeleteOnClose);
    chooseFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, windowTitle(), start);
    };

    auto* layout = new QVBoxLayout(this);
    auto* notice = new QLabel(QString::fromUtf8(t::kBackupNotice), this);
    notice->setStyleSheet("color: red;");
    layout->addWidget(notice);

    layout->addWidget(new QLabel(QString::fromUtf8(t::kBackupStep1), this));
    auto* step1 = new QHBoxLayout();
    calculate_ = new QPushButton(QString::fromUtf8(t::kCalculateButton), this);
    calculate_->setObjectName("btnCalculate");
    size_ = new QLabel(this);
    size_->setObjectName("lblSize");
    size_->setWordWrap(true);
    // Room for the two-line size text of a file cabinet on another file system.
    size_->setMinimumHeight(size_->fontMetrics().lineSpacing() * 2 + 4);
    step1->addWidget(calculate_);
    step1->addWidget(size_, 1);
    layout->addLayout(step1);

    layout->addWidget(new QLabel(QString::fromUtf8(t::kBackupStep2), this));
    types_ = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* choice = new QRadioButton(QString::fromUtf8(t::kBackupChoices[i]), this);
        choice->setObjectName(QStringLiteral("rbType%1").arg(i));
        types_->addButton(choice, i);
        layout->addWidget(choice);
    }

    layout->addWidget(new QLabel(QString::fromUtf8(t::kBackupStep3), this));
    free_ = new QLabel(this);
    free_->setObjectName("lblFree");
    layout->addWidget(free_);
    auto* step3 = new QHBoxLayout();
    path_ = new QLineEdit(this);
    path_->setObjectName("edtPath");
    path_->setReadOnly(true);
    browse_ = new QPushButton(QString::fromUtf8(t::kBrowseButton), this);
    browse_->setObjectName("btnBrowse");
    step3->addWidget(path_, 1);
    step3->addWidget(browse_);
    layout->addLayout(step3);

    auto* bottom = new QHBoxLayout();
    busy_ = new QLabel(this);
    busy_->setObjectName("imgBusy");
    status_ = new QLabel(this);
    status_->setObjectName("lblStatus");
    bottom->addWidget(busy_);
    bottom->addWidget(status_, 1);
    layout->addLayout(bottom);
    auto* progressRow = new QHBoxLayout();
    progressRow->addWidget(new QLabel(QString::fromUtf8(t::kProgressLabel), this));
    progress_ = new QProgressBar(this);
    progress_->setObjectName("pbProgress");
    progressRow->addWidget(progress_, 1);
    start_ = new QPushButton(QString::fromUtf8(t::kStartBackupButton), this);
    start_->setObjectName("btnStart");
    progressRow->addWidget(start_);
    layout->addLayout(progressRow);

    connect(calculate_, &QPushButton::clicked, this, [this] {
        controller_.Calculate();
        Show();
    });
    connect(types_, &QButtonGroup::idClicked, this, [this](int id) {
        controller_.ChooseType(id);
        Show();
    });
    connect(browse_, &QPushButton::clicked, this, [this] {
        QString folder = chooseFolder(QString::fromStdString(controller_.BrowseStart()));
        controller_.Browse(folder.toStdString());
        Show();
    });
    connect(start_, &QPushButton::clicked, this, [this] {
        controller_.Execute();
        Show();
    });
    Show();
    setFixedSize(sizeHint().expandedTo(QSize(560, 0)));
    if (owner_)
        owner_->setEnabled(false);
    setEnabled(true);
}

TUI_DataBackup::~TUI_DataBackup() {
    controller_.OnClose();
    if (owner_ && !closed_)
        owner_->setEnabled(true);
}

void TUI_DataBackup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (owner_) {
        owner_->setEnabled(false);
        move(owner_->geometry().center() - rect().center());
    }
    setEnabled(true);
    controller_.OnShow();
    Show();
}

void TUI_DataBackup::closeEvent(QCloseEvent* event) {
    if (!controller_.CanClose()) {
        event->ignore();
        return;
    }
    controller_.OnClose();
    if (owner_)
        owner_->setEnabled(true);
    closed_ = true;
    QDialog::closeEvent(event);
}

void TUI_DataBackup::reject() {
    if (!controller_.CanClose())
        return;
    QDialog::reject();
}

void TUI_DataBackup::OnNotification(int id) {
    controller_.HandleNotification(id);
    Show();
}

void TUI_DataBackup::Show() {
    const core::BackupDialogView& v = controller_.View();
    size_->setText(QString::fromStdString(v.sizeLine));
    size_->setStyleSheet(SizeLineStyle(v.sizeLineColoured));
    if (QAbstractButton* choice = types_->button(v.type))
        choice->setChecked(true);
    free_->setText(QString::fromStdString(v.freeSpaceLine));
    path_->setText(QString::fromStdString(v.path));
    status_->setText(QString::fromStdString(v.status));
    progress_->setMaximum(v.progressMaximum);
    progress_->setValue(v.progress);
    if (busy_->property("busy").toBool() != v.busyPicture)
        ShowBusyPicture(busy_, movie_, v.busyPicture);
    for (QWidget* w :
         {static_cast<QWidget*>(start_), static_cast<QWidget*>(calculate_), static_cast<QWidget*>(browse_)})
        w->setEnabled(v.controlsEnabled);
    for (QAbstractButton* choice : types_->buttons())
        choice->setEnabled(v.controlsEnabled);
}

} // namespace gui
