#pragma once
// Opens a web address in the platform's browser. The executable installs the browser (`SetBrowser`); without
// one the address is only logged.
// Threading: main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

class URLOpener : public engine::Behaviour<URLOpener> {
public:
    /// Opens an address; returns false when the platform refused it.
    using Browser = std::function<bool(std::string_view url)>;

    std::string url;  ///< the web address to open

    /// Hands `url` to the browser.
    void OpenLink();

    /// Installs the platform's browser (an empty function removes it).
    static void SetBrowser(Browser browser);
};
