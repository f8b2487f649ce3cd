#pragma once
// A database factory's base: its database name, statement catalogue and executor.

#include "core/db/TBaseSqlExecute.h"
#include "core/db/TBaseSqlText.h"

#include <memory>
#include <string>

namespace core {

class TBaseDBFac {
public:
    virtual ~TBaseDBFac() = default;
    TBaseDBFac(const TBaseDBFac&) = delete;
    TBaseDBFac& operator=(const TBaseDBFac&) = delete;

    // Makes this factory's database the current one of the connection. True on success.
    virtual bool Connect() = 0;
    // Closes the connection. Always true.
    virtual bool Disconnect() = 0;

    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(std::string name) { databaseName_ = std::move(name); }
    TBaseSqlText& SqlText() const { return *sqlText_; }
    TBaseSqlExecute& SqlExecute() const { return *sqlExecute_; }

protected:
    TBaseDBFac() = default;

    std::string databaseName_;
    std::unique_ptr<TBaseSqlText> sqlText_;
    std::unique_ptr<TBaseSqlExecute> sqlExecute_;
};

} // namespace core
