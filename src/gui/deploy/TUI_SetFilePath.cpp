/*
 * Implements a folder dialog that shows a FilePathController's folder and tip and passes the
 * user's choices to it. The read-only field changes only through the controller. Browsing hands
 * the chosen folder to Choose and repaints with ShowView, and the controller's changed callback
 * repaints as well. Save accepts the dialog only when the controller's Save returns true. The link
 * asks the controller for the previous folder and opens it with the desktop's file handler.
 */
#include "gui/deploy/TUI_SetFilePath.h"

#include "core/app/TIMRoot.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace gui {

namespace t = core::filepath_texts;

TUI_SetFilePath::TUI_SetFilePath(core::TIMRoot& root, QWidget* parent)
    : QDialog(parent), controller_(root.GetPrompter(), services_.control) {
    setObjectName("TUI_SetFilePath");
    EnsureMessagePump();
    setWindowTitle(QString::fromUtf8(t::kCaption));
    // Events other than user input are processed so the view repaints during the controller's
    // longer operations, without letting the user interact in the middle of them.
    controller_.changed = [this] {
        ShowView();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    auto* layout = new QVBoxLayout(this);
    auto* noticeLine = new QHBoxLayout();
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* notice = new QLabel(QString::fromUtf8(t::kNotice), this);
    notice->setWordWrap(true);
    notice->setStyleSheet("color: #FF0000;");
    noticeLine->addWidget(icon);
    noticeLine->addWidget(notice, 1);
    layout->addLayout(noticeLine);
    layout->addWidget(new QLabel(QString::fromUtf8(t::kPrompt), this));
    auto* line = new QHBoxLayout();
    field_ = new QLineEdit(this);
    field_->setObjectName("Edt_FilePath");
    // The field is read-only, so the folder can only come from the browse button.
    field_->setReadOnly(true);
    auto* browse = new QPushButton(QString::fromUtf8(t::kBrowse), this);
    browse->setObjectName("btnBrowse");
    line->addWidget(field_, 1);
    line->addWidget(browse);
    layout->addLayout(line);
    auto* open =
        new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(QString::fromUtf8(t::kOpenPrevious)), this);
    open->setObjectName("lblOpenPrevious");
    layout->addWidget(open);
    tip_ = new QLabel(this);
    tip_->setObjectName("lblTip");
    layout->addWidget(tip_);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* save = new QPushButton(QString::fromUtf8(t::kSave), this);
    save->setObjectName("btnSave");
    auto* close = new QPushButton(QString::fromUtf8(t::kClose), this);
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    // The view is filled before any button is connected, so the first painting reflects OnShow.
    controller_.OnShow();
    ShowView();

    connect(browse, &QPushButton::clicked, this, [this] {
        // The chooser opens at the folder currently shown. If it is cancelled, it returns an empty
        // string, which is still passed to Choose.
        QString folder = QFileDialog::getExistingDirectory(this, QString(), field_->text());
        controller_.Choose(folder.toStdString());
        ShowView();
    });
    connect(open, &QLabel::linkActivated, this, [this] {
        // The controller decides which folder to open and hands it to this callback, which opens
        // it as a local file URL.
        controller_.OpenPreviousFolder([](const std::string& folder) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
        });
    });
    connect(save, &QPushButton::clicked, this, [this, save] {
        // The button is disabled during the save and enabled again before the result is checked.
        save->setEnabled(false);
        bool saved = controller_.Save();
        save->setEnabled(true);
        if (saved)
            accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TUI_SetFilePath::ShowView() {
    const core::FilePathView& v = controller_.View();
    field_->setText(QString::fromStdString(v.folder));
    tip_->setText(QString::fromStdString(v.tip));
    tip_->setVisible(v.tipVisible);
}

} // namespace gui
