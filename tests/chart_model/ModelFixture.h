// A module object made directly (not through the host), for the model's own tests.
#pragma once

#include <gtest/gtest.h>

#include "chart/model/Commands.h"
#include "chart/model/Registry.h"
#include "framework/Component.h"

namespace kv::chart::test {

class ModelTest : public ::testing::Test {
protected:
    Chart& Make(const char* name, std::int32_t type) {
        Chart* chart = CreateChart(module, Instance(), name, type);
        EXPECT_NE(chart, nullptr);
        return *chart;
    }
    static Handle Instance() {
        return reinterpret_cast<Handle>(kv::ComponentInstance(kChartComponent));
    }

    ChartModule module{kChartComponent};
};

}  // namespace kv::chart::test
