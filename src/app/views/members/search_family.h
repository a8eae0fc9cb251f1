#pragma once

#include "app/screen.h"
#include "data/products.h"
#include "widgets/controls/loading.h"

namespace vosa::app {

// Finds the homes and the phones on the account's contracts, and adds them to the family.
class SearchFamily final : public Screen {
public:
    // `moveBack` returns to the add screen.
    SearchFamily(const Context& context, Callback<void()> moveBack);

private:
    void startDeviceFinding();
    void searchFinished(const data::FamilySearchResult& found);
    void addResult(const std::string& text, Callback<void()> confirmed);

    Callback<void()> moveBack_;
    std::shared_ptr<scene::Node> getDevices_;
    std::shared_ptr<widgets::Loading> getloading_;
    bool finished_ = false;
};

} // namespace vosa::app
