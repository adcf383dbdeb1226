// The chart tests run with the kit initialised: DejaVu Sans and the icon fonts.
#include "components/kit.h"

#include <gtest/gtest.h>

namespace {
class ChartsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { varnhold::initKit(QStringLiteral(BRIMVALE_TEST_DATA_DIR)); }
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new ChartsEnvironment);
} // namespace
