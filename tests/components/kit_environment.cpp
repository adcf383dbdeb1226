// Every components test runs with the kit initialised: DejaVu Sans and the icon fonts.
#include "components/kit.h"
#include "tests/components/kit_test_support.h"

#include <gtest/gtest.h>

namespace {
class KitEnvironment : public ::testing::Environment {
public:
    void SetUp() override { kittest::iconFontsLoaded() = varnhold::initKit(QStringLiteral(BRIMVALE_TEST_DATA_DIR)); }
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new KitEnvironment);
} // namespace

namespace kittest {
bool& iconFontsLoaded()
{
    static bool loaded = false;
    return loaded;
}
} // namespace kittest
