/*
 * Builds the shared frame of the backup and restore windows and keeps it in step with a controller
 * that the derived class supplies. A derived constructor adds rows through the Add helpers, wires
 * its own signals and calls FinishForm last. After that, each user action, show event and queued
 * notification calls into Operation() and then Show(). Show copies the controller's shared view
 * onto the common widgets, and ShowOwnPart then draws the rest. The owner window stays disabled
 * from FinishForm or showEvent until an accepted close or the destructor enables it again.
 */
#include "gui/backup/OperationWindow.h"

#include "core/backup/BackupPageTexts.h"
#include "core/backup/OperationDialogController.h"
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

// The colour number keeps red in the low byte, then green, then blue. For 0x0000FF the three
// two-digit lowercase hex fields give "color: #ff0000;". An uncoloured line gets an empty style
// sheet, which drops any earlier colour.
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

// Any running movie is stopped and deleted first, so switching on twice restarts the animation
// instead of stacking a second movie.
void ShowBusyPicture(QLabel* label, QMovie*& movie, bool on) {
    if (movie) {
        movie->stop();
        label->setMovie(nullptr);
        delete movie;
        movie = nullptr;
    }
    label->clear();
    QString file = QString::fromStdString(core::InstallPath(t::kBusyPicture));
    // A missing picture file leaves the label empty. The busy property is still set below, so Show
    // does not retry on every refresh.
    if (on && QFileInfo::exists(file)) {
        movie = new QMovie(file, QByteArray(), label);
        label->setMovie(movie);
        movie->start();
    }
    label->setProperty("busy", on);
}

OperationWindow::OperationWindow(QWidget* owner, const char* name, const char* title)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), owner_(owner),
      target_(this, [this](int id) { OnNotification(id); }) {
    setObjectName(name);
    setWindowTitle(QString::fromUtf8(title));
    setAttribute(Qt::WA_DeleteOnClose);
    chooseFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, windowTitle(), start);
    };
    form_ = new QVBoxLayout(this);
}

// Enables the owner again only if closeEvent has not already done so, for example when the window
// is destroyed without an accepted close.
OperationWindow::~OperationWindow() {
    // The derived window's controller has detached itself from the manager by now.
    if (owner_ && !closed_)
        owner_->setEnabled(true);
}

void OperationWindow::AddLine(const char* text) {
    form_->addWidget(new QLabel(QString::fromUtf8(text), this));
}

void OperationWindow::AddNotice(const char* text) {
    auto* notice = new QLabel(QString::fromUtf8(text), this);
    notice->setStyleSheet("color: red;");
    form_->addWidget(notice);
}

QButtonGroup* OperationWindow::AddChoices(const char* const* texts, int count, const char* namePrefix) {
    auto* choices = new QButtonGroup(this);
    for (int i = 0; i < count; ++i) {
        auto* choice = new QRadioButton(QString::fromUtf8(texts[i]), this);
        choice->setObjectName(QString::fromUtf8(namePrefix) + QString::number(i));
        choices->addButton(choice, i);
        form_->addWidget(choice);
    }
    return choices;
}

void OperationWindow::AddCalculateRow() {
    auto* row = new QHBoxLayout();
    calculate_ = new QPushButton(QString::fromUtf8(t::kCalculateButton), this);
    calculate_->setObjectName("btnCalculate");
    size_ = new QLabel(this);
    size_->setObjectName("lblSize");
    size_->setWordWrap(true);
    // Room for the two-line size text of a file cabinet on another file system.
    size_->setMinimumHeight(size_->fontMetrics().lineSpacing() * 2 + 4);
    row->addWidget(calculate_);
    row->addWidget(size_, 1);
    form_->addLayout(row);
}

void OperationWindow::AddPathRow() {
    auto* row = new QHBoxLayout();
    path_ = new QLineEdit(this);
    path_->setObjectName("edtPath");
    path_->setReadOnly(true);
    browse_ = new QPushButton(QString::fromUtf8(t::kBrowseButton), this);
    browse_->setObjectName("btnBrowse");
    row->addWidget(path_, 1);
    row->addWidget(browse_);
    form_->addLayout(row);
    // A cancelled picker also passes an empty string to Browse; the controller decides what that
    // means, and the view is redrawn either way.
    connect(browse_, &QPushButton::clicked, this, [this] {
        QString folder = chooseFolder(QString::fromStdString(Operation().BrowseStart()));
        Operation().Browse(folder.toStdString());
        Show();
    });
}

void OperationWindow::AddWidget(QWidget* widget) {
    form_->addWidget(widget);
}

void OperationWindow::FinishForm(const char* startText, int minimumWidth) {
    auto* bottom = new QHBoxLayout();
    busy_ = new QLabel(this);
    busy_->setObjectName("imgBusy");
    status_ = new QLabel(this);
    status_->setObjectName("lblStatus");
    bottom->addWidget(busy_);
    bottom->addWidget(status_, 1);
    form_->addLayout(bottom);
    auto* progressRow = new QHBoxLayout();
    progressRow->addWidget(new QLabel(QString::fromUtf8(t::kProgressLabel), this));
    progress_ = new QProgressBar(this);
    progress_->setObjectName("pbProgress");
    progressRow->addWidget(progress_, 1);
    start_ = new QPushButton(QString::fromUtf8(startText), this);
    start_->setObjectName("btnStart");
    progressRow->addWidget(start_);
    form_->addLayout(progressRow);

    connect(start_, &QPushButton::clicked, this, [this] {
        Operation().Execute();
        Show();
    });
    // Show reads size_, path_, calculate_ and browse_, so AddCalculateRow and AddPathRow must run
    // before FinishForm. Calling Show before setFixedSize lets the size hint measure the filled
    // labels.
    Show();
    setFixedSize(sizeHint().expandedTo(QSize(minimumWidth, 0)));
    if (owner_)
        owner_->setEnabled(false);
    // Disabling the owner also disables this window as its child. A window may be enabled
    // explicitly while its parent stays disabled, so this line keeps the dialog usable.
    setEnabled(true);
}

void OperationWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (owner_) {
        owner_->setEnabled(false);
        // Centres the window on the owner's frame each time it is shown.
        move(owner_->geometry().center() - rect().center());
    }
    setEnabled(true);
    Operation().OnShow();
    Show();
}

void OperationWindow::closeEvent(QCloseEvent* event) {
    // While the controller refuses, the close event is ignored, and the window stays open with its
    // owner disabled.
    if (!Operation().CanClose()) {
        event->ignore();
        return;
    }
    Operation().OnClose();
    if (owner_)
        owner_->setEnabled(true);
    // Records that the owner is already enabled again, so the destructor skips it.
    closed_ = true;
    QDialog::closeEvent(event);
}

void OperationWindow::reject() {
    if (!Operation().CanClose())
        return;
    QDialog::reject();
}

// Runs on the window's thread through the queued target, then redraws the whole view.
void OperationWindow::OnNotification(int id) {
    Operation().HandleNotification(id);
    Show();
}

void OperationWindow::Show() {
    const core::OperationView& v = Operation().SharedView();
    size_->setText(QString::fromStdString(v.sizeLine));
    size_->setStyleSheet(SizeLineStyle(v.sizeLineColoured));
    path_->setText(QString::fromStdString(v.path));
    status_->setText(QString::fromStdString(v.status));
    progress_->setMaximum(v.progressMaximum);
    progress_->setValue(v.progress);
    // Comparing with the stored property rather than the movie avoids restarting the animation on
    // every refresh, and avoids retrying a missing picture file.
    if (busy_->property("busy").toBool() != v.busyPicture)
        ShowBusyPicture(busy_, movie_, v.busyPicture);
    for (QWidget* w :
         {static_cast<QWidget*>(start_), static_cast<QWidget*>(calculate_), static_cast<QWidget*>(browse_)})
        w->setEnabled(v.controlsEnabled);
    ShowOwnPart();
}

void OperationWindow::ShowChoices(QButtonGroup* choices, int chosen) {
    // An id the group does not have leaves the current check unchanged. setChecked does not emit
    // idClicked, so drawing the choice does not call back into the controller.
    if (QAbstractButton* choice = choices->button(chosen))
        choice->setChecked(true);
    for (QAbstractButton* choice : choices->buttons())
        choice->setEnabled(Operation().SharedView().controlsEnabled);
}

} // namespace gui
