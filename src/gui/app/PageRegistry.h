#pragma once
// Where each page, dialog and tool window of the console is created. A subsystem registers its
// widgets here; the page host looks them up by id.

#include "core/app/Navigation.h"
#include "core/app/RootUi.h"

#include <QWidget>
#include <functional>
#include <map>

namespace core {
class TIMRoot;
}

namespace gui {

class TFrmNimbraCfgMain;

using PageMaker = std::function<QWidget*(core::TIMRoot& root)>;
// Runs a dialog modally over `owner`; true when it closed with OK.
using DialogRunner = std::function<bool(core::TIMRoot& root, const std::string& argument, QWidget* owner)>;
using ToolWindowMaker = std::function<QWidget*(core::TIMRoot& root, TFrmNimbraCfgMain* owner)>;

struct PageRegistry {
    std::map<core::PageId, PageMaker> pages;
    std::map<core::DialogId, DialogRunner> dialogs;
    std::map<core::ToolWindowId, ToolWindowMaker> toolWindows;
};

// The registry with every widget the console has.
PageRegistry DefaultPageRegistry();

} // namespace gui
