#pragma once
// The drop-down list of a searchable collection bound to a search field: matches shown under the field
// while typing, chosen with the keys or the mouse.

#include "core/org/TDataCollection.h"

#include <QObject>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace gui {

class SearchDropDown : public QObject {
    Q_OBJECT
public:
    // The list is created hidden inside the field's window.
    SearchDropDown(QLineEdit* field, core::TDataCollection& collection, QObject* parent = nullptr);

    QListWidget* List() const { return list_; }
    bool ListVisible() const;
    // Searches the field's text and shows the matches (or hides the list).
    void Search();

signals:
    // The field got the focus and the collection's fill callback has run.
    void filled();
    // A row of kind item was chosen (after the collection's selection callback ran).
    void chosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Move(int step);
    void ChooseRow(int row);
    void Hide();
    void ShowPlaceholder(bool show);
    bool PointerOnListOrField() const;

    QLineEdit* field_;
    core::TDataCollection& collection_;
    QListWidget* list_;
    std::vector<core::SearchMatch> matches_;
};

} // namespace gui
