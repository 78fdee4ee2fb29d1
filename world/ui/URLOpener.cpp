/*
 * Passes the stored address to a browser function shared by all instances, which SetBrowser has to
 * install before OpenLink can open anything.
 */
#include "world/ui/URLOpener.h"

#include "engine/core/Log.h"

namespace {

URLOpener::Browser& InstalledBrowser() {
    // Starts empty and is created on first use, so OpenLink can test for a missing browser.
    static URLOpener::Browser browser;
    return browser;
}

}  // namespace

void URLOpener::OpenLink() {
    const URLOpener::Browser& browser = InstalledBrowser();
    if (!browser) {
        engine::Log::Info("URLOpener: no browser to open {0}", url);
        return;
    }
    if (!browser(url)) engine::Log::Warning("URLOpener: the browser refused {0}", url);
}

void URLOpener::SetBrowser(Browser browser) { InstalledBrowser() = std::move(browser); }
