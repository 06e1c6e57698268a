#pragma once
// A recordset over the result of one query. A dynaset reads its rows on open and writes every
// change straight through to the table the column comes from, found by the row's key; a
// snapshot is read-only. Fields are found by column name, case-insensitively.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/db/database.h"
#include "core/db/variant.h"

namespace vt {

using Bookmark = long;  // stable for the life of the recordset; -1 = none

class Recordset {
public:
    Recordset(Database& db, std::string_view sql, const Params& params, RecordsetType type);
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    ~Recordset();

    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int recordCount() const;

    int fieldCount() const;
    std::string fieldName(int index) const;
    bool hasField(std::string_view name) const;
    Variant operator[](std::string_view name) const { return field(name); }
    Variant field(std::string_view name) const;
    Variant field(int index) const;

    void addNew();     // the new row exists at once: its key and defaults can be read before update
    void edit();
    void set(std::string_view name, const Variant& value);
    void update();
    void cancelUpdate();
    void deleteRow();  // "Delete" of the current row
    bool editing() const;

    // Finds a row meeting `criteria` (an SQL condition over the recordset's columns, with ? for
    // each value in `params`). Text comparisons are case-insensitive. Returns !noMatch().
    bool findFirst(std::string_view criteria, const Params& params = {});
    bool findNext(std::string_view criteria, const Params& params = {});
    bool findLast(std::string_view criteria, const Params& params = {});
    bool noMatch() const;

    Bookmark bookmark() const;
    void setBookmark(Bookmark b);
    Bookmark lastModified() const;
    void moveToLastModified() { setBookmark(lastModified()); }

    Recordset clone() const;
    void close();
    bool isOpen() const { return static_cast<bool>(d_); }

    struct Data;

private:
    Recordset() = default;
    std::shared_ptr<Data> d_;
    long pos_ = -1;        // index into rows; rows.size() = EOF, -1 = BOF
    bool noMatch_ = true;
    Bookmark lastModified_ = -1;
    long addRow_ = -1;     // the row added by addNew until update
    enum class Mode { None, Edit, Add } mode_ = Mode::None;
    std::vector<std::pair<int, Variant>> pending_;

    void requireCurrent() const;
    long skipDeleted(long from, int step) const;
    bool find(std::string_view criteria, const Params& params, long start, int step);
    void discardPendingAdd() noexcept;
};

}  // namespace vt
