#pragma once

// The kind of storage medium behind a drive. Its texts and JSON form live with
// the catalog's records (MediumTypes in Catalog/Records.h).
enum class MediumType { ssd, hdd, unknown };
