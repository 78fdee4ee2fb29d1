#pragma once
// A settings record held by reference. Copying the holder (copying a template) gives the copy a record of its
// own with the same values; Share makes two holders use one record, as the extra model objects of one file do.
// Threading: main thread only.

#include <memory>

namespace Shardel {

template <class T>
class SettingsRecord {
public:
    SettingsRecord() : record(std::make_shared<T>()) {}
    SettingsRecord(const SettingsRecord& other) : record(std::make_shared<T>(*other.record)) {}
    SettingsRecord& operator=(const SettingsRecord& other) {
        if (this != &other) record = std::make_shared<T>(*other.record);
        return *this;
    }

    /// Uses `other`'s record from now on.
    void Share(const SettingsRecord& other) { record = other.record; }
    /// True when both hold the same record.
    bool SharesWith(const SettingsRecord& other) const { return record == other.record; }

    T* operator->() const { return record.get(); }
    T& operator*() const { return *record; }

private:
    std::shared_ptr<T> record;
};

}  // namespace Shardel
