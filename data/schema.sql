-- The data file's tables. Widths are enforced here as well as by the store,
-- so that no other writer can store a value the program would refuse.
PRAGMA foreign_keys = OFF;

CREATE TABLE "Ｔ言葉" (
  "kid"    INTEGER PRIMARY KEY AUTOINCREMENT,
  "言葉"   TEXT NOT NULL CHECK (length("言葉") <= 50),
  "読み"   TEXT NOT NULL CHECK (length("読み") <= 50),
  "品詞"   TEXT CHECK ("品詞" IS NULL OR length("品詞") <= 20),
  "季語"   TEXT CHECK ("季語" IS NULL OR length("季語") <= 10),
  "文字数" INTEGER NOT NULL,
  "発音数" INTEGER NOT NULL CHECK ("発音数" BETWEEN -32768 AND 32767)
);
-- PrimaryKey: a word is the pair (reading, writing); rows read through it
-- come in reading order, then writing order.
CREATE UNIQUE INDEX "PrimaryKey" ON "Ｔ言葉" ("読み", "言葉");
-- The draws are answered from memory, and an index of every row would slow
-- down reading a word list. Until that memory is built after opening a
-- large file, a haiku's draw of a named season word, too rare to find by
-- trying random rows, counts and takes its row here; only the few words
-- that carry a season word are in it.
CREATE INDEX IF NOT EXISTS "SeasonWord" ON "Ｔ言葉" ("季語", "発音数", "品詞")
  WHERE "季語" IS NOT NULL;

CREATE TABLE "Ｔしりとり今回" (
  "言葉" TEXT NOT NULL,
  "読み" TEXT NOT NULL,
  "回数" INTEGER,
  "名前" TEXT,
  PRIMARY KEY ("読み", "言葉")
);

CREATE TABLE "Ｔ環境" (
  "キー" TEXT NOT NULL PRIMARY KEY,
  "内容" TEXT
);

CREATE TABLE "Ｔ環境オリジナル" (
  "キー" TEXT NOT NULL PRIMARY KEY,
  "内容" TEXT
);

CREATE TABLE "Ｔ開始時画面" (
  "画面名" TEXT,
  "表示順" INTEGER
);

CREATE TABLE "Ｔ品詞" (
  "品詞"   TEXT,
  "表示順" INTEGER
);

CREATE TABLE "Ｔ季語指定" (
  "季語"   TEXT,
  "表示順" INTEGER
);

CREATE TABLE "Ｔ俳句１段落方法" (
  "俳句方法" TEXT,
  "表示順"   INTEGER
);

CREATE TABLE "Ｔ俳句２段落方法" (
  "俳句方法" TEXT,
  "表示順"   INTEGER
);

CREATE TABLE "Ｔ俳句３段落方法" (
  "俳句方法" TEXT,
  "表示順"   INTEGER,
  "助詞入り" INTEGER NOT NULL DEFAULT 0
);

-- The season words offered on the registration screen: "(なし)" and the
-- seasons, without "(無視)", which only composing understands.
CREATE VIEW "Ｑ季語" AS
  SELECT "季語", "表示順" FROM "Ｔ季語指定"
  WHERE "季語" <> '(無視)'
  ORDER BY "表示順";

-- A word's picture: one emoji, drawn from the colour emoji font. A table of
-- its own, so that the word table and the word-list files keep their
-- columns; a data file made before it gets it, empty, when opened.
CREATE TABLE IF NOT EXISTS "Ｔ絵" (
  "読み" TEXT NOT NULL,
  "言葉" TEXT NOT NULL,
  "絵"   TEXT NOT NULL CHECK (length("絵") BETWEEN 1 AND 16),
  PRIMARY KEY ("読み", "言葉")
);
