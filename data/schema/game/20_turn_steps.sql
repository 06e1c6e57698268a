-- The month each step of the end of a month last ran in, per game: a step that adds or rolls
-- figures over runs once a month, however often it is called.

CREATE TABLE "TurnStep" (
    "GameID" INTEGER NOT NULL DEFAULT 0,
    "Step" TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    "GameTurn" INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY ("GameID", "Step")
);
