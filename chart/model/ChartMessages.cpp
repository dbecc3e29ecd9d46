/*
 * Expands the message definitions into one array of French and English texts and publishes it with
 * its length.
 */
#include <iterator>

#include "chart/model/Messages.h"

namespace kv::chart {

namespace {

#define KV_MESSAGE(id, french, english) {id, french, english},
const kv::MessageText kTexts[] = {
#include "chart/model/ChartMessages.def"
};
#undef KV_MESSAGE

}  // namespace

const kv::MessageTable kChartMessages{kTexts, std::size(kTexts)};

}  // namespace kv::chart
