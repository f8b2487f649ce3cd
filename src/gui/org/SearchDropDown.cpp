/*
 * Attaches a drop-down list of search matches under a line edit and drives it from the field's
 * focus, text and keys. Gaining focus fills the collection and searches. Each text change while
 * focused searches again, sizes the list and places it just below the field. Arrow keys move the
 * current row, and Return or a click chooses a row for the collection. Escape hides the list.
 */
#include "gui/org/SearchDropDown.h"

#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace gui {

SearchDropDown::SearchDropDown(QLineEdit* field, core::TDataCollection& collection, QObject* parent)
    : QObject(parent), field_(field), collection_(collection) {
    // The list is a plain child of the field's window, not a popup, so it is placed in window
    // coordinates and raised over the other widgets. NoFocus keeps the typing in the field.
    list_ = new QListWidget(field->window());
    list_->setObjectName("lstSearchDropDown");
    list_->setFrameShape(QFrame::NoFrame);
    list_->setFocusPolicy(Qt::NoFocus);
    // Mouse tracking makes itemEntered fire on hover, which makes the hovered row the current one.
    list_->setMouseTracking(true);
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->hide();
    ShowPlaceholder(!field_->hasFocus());
    field_->installEventFilter(this);
    list_->installEventFilter(this);
    // Text set while the field is unfocused triggers no search.
    connect(field_, &QLineEdit::textChanged, this, [this] {
        if (field_->hasFocus())
            Search();
    });
    connect(list_, &QListWidget::itemEntered, this,
            [this](QListWidgetItem* item) { list_->setCurrentItem(item); });
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ChooseRow(list_->row(item)); });
}

bool SearchDropDown::ListVisible() const {
    return list_->isVisible();
}

void SearchDropDown::ShowPlaceholder(bool show) {
    // An empty field shows the grey placeholder only while it does not have the focus.
    field_->setPlaceholderText(show ? QString::fromStdString(collection_.Placeholder()) : QString());
}

void SearchDropDown::Search() {
    std::string text = field_->text().toStdString();
    // Text equal to the placeholder leaves the list as it is.
    if (collection_.IsPlaceholder(text))
        return;
    // Blank or whitespace-only text hides the list.
    if (field_->text().trimmed().isEmpty()) {
        Hide();
        return;
    }
    // matches_ pairs the shown text with its result, so a row index maps back to the result in
    // ChooseRow.
    matches_ = collection_.Search(core::kSearchBopomofo, text);
    list_->clear();
    if (matches_.empty()) {
        Hide();
        return;
    }
    QFontMetrics metrics(list_->font());
    int widest = 0;
    for (const auto& m : matches_) {
        QString shown = QString::fromStdString(m.first);
        widest = std::max(widest, metrics.horizontalAdvance(shown));
        list_->addItem(shown);
    }
    // Every row gets the same size hint from this calculation, based on field width, text height,
    // widest match and match count.
    core::DropDownSize size =
        core::DropDownSizeFor(field_->width(), metrics.height(), widest, static_cast<int>(matches_.size()));
    for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setSizeHint(QSize(size.width, size.rowHeight));
    // The list starts on the field's last pixel row. For example, a field at y 40 with height 24
    // puts the list at y 63.
    QPoint at = field_->mapTo(field_->window(), QPoint(0, field_->height() - 1));
    list_->setGeometry(at.x(), at.y(), size.width, size.height);
    list_->show();
    list_->raise();
}

void SearchDropDown::Hide() {
    list_->hide();
}

void SearchDropDown::Move(int step) {
    if (!list_->isVisible() || list_->count() == 0)
        return;
    // With no current row, Down goes to row 0 and Up gives -1, which is ignored. Steps past either
    // end are ignored too: Down on the last of 5 rows gives 5, so nothing changes.
    int row = list_->currentRow() + step;
    if (list_->currentRow() < 0)
        row = step > 0 ? 0 : -1;
    if (row >= 0 && row < list_->count())
        list_->setCurrentRow(row);
}

void SearchDropDown::ChooseRow(int row) {
    if (row >= 0 && row < static_cast<int>(matches_.size())) {
        const core::TSearchResult& result = matches_[row].second;
        collection_.Choose(result);
        // The collection sees every choice, but chosen() is emitted only for kind 0. The list is
        // hidden in every case, even for a row out of range.
        if (result.kind == 0)
            emit chosen();
    }
    Hide();
}

bool SearchDropDown::PointerOnListOrField() const {
    // Used on focus-out, so a click on a list item does not hide the list before itemClicked
    // arrives.
    QPoint onList = list_->mapFromGlobal(QCursor::pos());
    if (list_->isVisible() && list_->itemAt(onList))
        return true;
    return field_->rect().contains(field_->mapFromGlobal(QCursor::pos()));
}

bool SearchDropDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::FocusIn) {
        ShowPlaceholder(false);
        // Fill happens before filled() is emitted and before the search runs over the filled
        // collection.
        collection_.Fill();
        emit filled();
        Search();
    } else if (watched == field_ && event->type() == QEvent::FocusOut) {
        if (!PointerOnListOrField())
            Hide();
        ShowPlaceholder(true);
    } else if (event->type() == QEvent::KeyPress && (watched == field_ || watched == list_)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Up, Down and Escape are consumed even when the list is hidden.
        switch (key->key()) {
        case Qt::Key_Down:
            Move(1);
            return true;
        case Qt::Key_Up:
            Move(-1);
            return true;
        case Qt::Key_Escape:
            Hide();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (list_->isVisible()) {
                // With a current row, Return chooses it. With none, Return in the field only
                // selects the first row. Return is consumed only while the list is visible.
                if (list_->currentRow() >= 0)
                    ChooseRow(list_->currentRow());
                else if (watched == field_ && list_->count() > 0)
                    list_->setCurrentRow(0);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace gui
