#include "gui/backup/TUI_DataRestore.h"

#include "core/app/TIMRoot.h"
#include "core/backup/BackupPageTexts.h"
#include "gui/backup/TUI_DataBackup.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gui {

namespace t = core::backup_page_texts;

TUI_DataRestore::TUI_DataRestore(core::TIMRoot& root, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), root_(root), owner_(owner),
      target_(this, [this](int id) { OnNotification(id); }), controller_(root, target_) {
    setObjectName("TUI_DataRestore");
    setWindowTitle(QString::fromUtf8(t::kRestoreTitle));
    setAttribute(Qt::WA_DeleteOnClose);
    chooseFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, windowTitle(), start);
    };

    auto* layout = new QVBoxLayout(this);
    auto* notice = new QLabel(QString::fromUtf8(t::kRestoreNotice), this);
    notice->setStyleSheet("color: red;");
    layout->addWidget(notice);
    for (const char* line : t::kRestoreExplanation)
        layout->addWidget(new QLabel(QString::fromUtf8(line), this));

    layout->addWidget(new QLabel(QString::fromUtf8(t::kRestoreStep1), this));
    copyTypes_ = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        auto* choice = new QRadioButton(QString::fromUtf8(t::kCopyChoices[i]), this);
        choice->setObjectName(QStringLiteral("rbCopy%1").arg(i));
        copyTypes_->addButton(choice, i);
        layout->addWidget(choice);
    }

    layout->addWidget(new QLabel(QString::fromUtf8(t::kRestoreStep2), this));
    auto* step2 = new QHBoxLayout();
    path_ = new QLineEdit(this);
    path_->setObjectName("edtPath");
    path_->setReadOnly(true);
    browse_ = new QPushButton(QString::fromUtf8(t::kBrowseButton), this);
    browse_->setObjectName("btnBrowse");
    step2->addWidget(path_, 1);
    step2->addWidget(browse_);
    layout->addLayout(step2);

    layout->addWidget(new QLabel(QString::fromUtf8(t::kRestoreStep3), this));
    auto* step3 = new QHBoxLayout();
    calculate_ = new QPushButton(QString::fromUtf8(t::kCalculateButton), this);
    calculate_->setObjectName("btnCalculate");
    size_ = new QLabel(this);
    size_->setObjectName("lblSize");
    size_->setWordWrap(true);
    // Room for the two-line size text of a file cabinet on another file system.
    size_->setMinimumHeight(size_->fontMetrics().lineSpacing() * 2 + 4);
    step3->addWidget(calculate_);
    step3->addWidget(size_, 1);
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
    start_ = new QPushButton(QString::fromUtf8(t::kStartRestoreButton), this);
    start_->setObjectName("btnStart");
    progressRow->addWidget(start_);
    layout->addLayout(progressRow);

    connect(copyTypes_, &QButtonGroup::idClicked, this, [this](int id) {
        controller_.ChooseCopyType(id);
        Show();
    });
    connect(browse_, &QPushButton::clicked, this, [this] {
        QString folder = chooseFolder(QString::fromStdString(controller_.BrowseStart()));
        controller_.Browse(folder.toStdString());
        Show();
    });
    connect(calculate_, &QPushButton::clicked, this, [this] {
        controller_.Calculate();
        Show();
    });
    connect(start_, &QPushButton::clicked, this, [this] {
        controller_.Execute();
        Show();
    });
    Show();
    setFixedSize(sizeHint().expandedTo(QSize(640, 0)));
    if (owner_)
        owner_->setEnabled(false);
    setEnabled(true);
}

TUI_DataRestore::~TUI_DataRestore() {
    controller_.OnClose();
    if (owner_ && !closed_)
        owner_->setEnabled(true);
}

void TUI_DataRestore::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (owner_) {
        owner_->setEnabled(false);
        move(owner_->geometry().center() - rect().center());
    }
    setEnabled(true);
    controller_.OnShow();
    Show();
}

void TUI_DataRestore::closeEvent(QCloseEvent* event) {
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

void TUI_DataRestore::reject() {
    if (!controller_.CanClose())
        return;
    QDialog::reject();
}

void TUI_DataRestore::OnNotification(int id) {
    controller_.HandleNotification(id);
    Show();
}

void TUI_DataRestore::Show() {
    const core::RestoreDialogView& v = controller_.View();
    size_->setText(QString::fromStdString(v.sizeLine));
    size_->setStyleSheet(SizeLineStyle(v.sizeLineColoured));
    if (QAbstractButton* choice = copyTypes_->button(v.copyType))
        choice->setChecked(true);
    path_->setText(QString::fromStdString(v.path));
    status_->setText(QString::fromStdString(v.status));
    progress_->setMaximum(v.progressMaximum);
    progress_->setValue(v.progress);
    if (busy_->property("busy").toBool() != v.busyPicture)
        ShowBusyPicture(busy_, movie_, v.busyPicture);
    for (QWidget* w :
         {static_cast<QWidget*>(start_), static_cast<QWidget*>(calculate_), static_cast<QWidget*>(browse_)})
        w->setEnabled(v.controlsEnabled);
    for (QAbstractButton* choice : copyTypes_->buttons())
        choice->setEnabled(v.controlsEnabled);
}

} // namespace gui
