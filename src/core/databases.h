#pragma once
// The open game and report databases, as the code that reads and writes them reaches them. Apart
// from the rest of the process-wide state (core/context.h), which few need and which changes more.

namespace vt {

class Database;

// The game database connection; raises an error when no game database is open.
Database& dbVeltrane();
Database& dbReport();
// Whether each database is open now, and closing the game database (the program is ending).
bool gameDatabaseOpen();
bool reportDatabaseOpen();
// Raises the disk's condition when it did not confirm what closing wrote (the game closes all the same).
void closeGameDatabase();

}  // namespace vt
