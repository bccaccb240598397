#pragma once

namespace wadorimina::store {

// The statements that create an empty data file (data/schema.sql).
extern const char* const kSchemaSql;

}  // namespace wadorimina::store
