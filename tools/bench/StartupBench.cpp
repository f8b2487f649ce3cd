// Start-up of the console to its loaded main window, on the installation of $IMCFG_ROOT.
// Prints the time to the first showing and to the end of the load (database connect, first page),
// and the peak resident memory. Run: IMCFG_ROOT=demo/NimbraAppServer/ build/tools/bench/bench_startup

#include "core/app/ProcessState.h"
#include "core/app/TIMRoot.h"
#include "gui/app/GuiRootUi.h"
#include "gui/app/PageRegistry.h"
#include "gui/app/QtPrompter.h"
#include "gui/app/TFrmNimbraCfgMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    gui::QtPrompter prompter;
    core::TIMRoot root(prompter);
    gui::TFrmNimbraCfgMain window(root);
    gui::GuiRootUi ui(root, window, gui::DefaultPageRegistry());
    root.AttachUi(&ui);
    window.show();
    QApplication::processEvents();
    qint64 shown = clock.elapsed();
    // The load normally fires 200 ms after the showing; the benchmark runs it at once.
    window.LoadTimer().stop();
    window.Controller().Load();
    QApplication::processEvents();
    qint64 loaded = clock.elapsed();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("main window shown: %lld ms\nloaded (database state %d): %lld ms\npeak memory: %ld KiB\n",
                static_cast<long long>(shown), static_cast<int>(core::CurrentDatabaseState()),
                static_cast<long long>(loaded), usage.ru_maxrss);
    root.AttachUi(nullptr);
    return 0;
}
