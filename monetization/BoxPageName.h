#pragma once

#include <string>

#include "engine/core/Component.h"

/// On a catalogue page: the name under which the page's openings are counted and reported.
class BoxPageName : public engine::Behaviour<BoxPageName> {
public:
    std::string page_name = "NextBotsPage";

    const std::string& ReturnPageName() const { return page_name; }
};
