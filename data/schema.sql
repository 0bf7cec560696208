-- Tables that come with the installed database. The pair list, the vocabulary
-- tables and the text tables are created by the builder with the statements the
-- program itself holds.
-- Integer columns are declared "integer" so they read as integers; text columns
-- are varchar so the settings data set reads them as text, not memo.

CREATE TABLE lang (
  lng varchar(10) NOT NULL default '',
  cyklc integer NOT NULL default 300,
  notestrght integer NOT NULL default 5,
  notestbad integer NOT NULL default 1000,
  answertime integer NOT NULL default 10,
  readtime integer NOT NULL default 3,
  name1 varchar(248) NOT NULL default '',
  name2 varchar(248) NOT NULL default '',
  whoq integer NOT NULL default 0,
  wrotedq integer NOT NULL default 0,
  directionq integer NOT NULL default 0,
  limitq integer NOT NULL default 0,
  cless integer NOT NULL default 0,
  clesson integer NOT NULL default 1,
  typeqq integer NOT NULL default 0,
  MinGood integer NOT NULL default 0,
  MinGoodN integer NOT NULL default 300,
  MinBad integer NOT NULL default 0,
  MinBadN integer NOT NULL default 300,
  MaxGood integer NOT NULL default 0,
  MaxGoodN integer NOT NULL default 300,
  MaxBad integer NOT NULL default 0,
  MaxBadN integer NOT NULL default 300,
  RCLimit integer NOT NULL default 0,
  RCLimitN integer NOT NULL default 300,
  voice1_1 integer NOT NULL default 1,
  voice1_2 integer NOT NULL default 1,
  voice2_1 integer NOT NULL default 1,
  voice2_2 integer NOT NULL default 1,
  voice2_3 integer NOT NULL default 1,
  cdd integer NOT NULL default 0,
  cdq varchar(1) NOT NULL default 'd',
  PanelQ integer NOT NULL default 0,
  PanelA integer NOT NULL default 0,
  OutBar integer NOT NULL default 1,
  SelE integer NOT NULL default 1,
  TstE integer NOT NULL default 1,
  AudE integer NOT NULL default 1,
  BsvE integer NOT NULL default 1,
  DataE integer NOT NULL default 1,
  StaE integer NOT NULL default 1,
  WrtE integer NOT NULL default 1,
  CondE integer NOT NULL default 1,
  ChartE integer NOT NULL default 1,
  StatusE integer NOT NULL default 1,
  ColorsE integer NOT NULL default 1,
  StaE1 integer NOT NULL default 1,
  StaE2 integer NOT NULL default 0,
  TimeE integer NOT NULL default 1,
  Ind1 integer NOT NULL default 1,
  Ind2 integer NOT NULL default 1,
  PanelClr integer NOT NULL default 16777215,
  PanelClrG integer NOT NULL default 1,
  PanelClrS integer NOT NULL default 16777215,
  PanelClrE integer NOT NULL default 15780518,
  MaL integer NOT NULL default 2000,
  MaT integer NOT NULL default 2000,
  MaR integer NOT NULL default 2000,
  MaB integer NOT NULL default 2000,
  PW integer NOT NULL default 21000,
  PH integer NOT NULL default 29700
);

CREATE TABLE resstat (langstat integer NOT NULL default 8);

CREATE TABLE reslist (
  langstat integer NOT NULL,
  res_table varchar(10) NOT NULL,
  hide_m integer NOT NULL default 1
);

CREATE TABLE lnggramm (ID integer NOT NULL, langs varchar(60) NOT NULL);

-- Lesson chart work tables: floating columns, so percentages do not truncate.
CREATE TABLE lngc1 (XLesson float, XCnt float);
CREATE TABLE lngc2 (XLesson float, Xtch float);
CREATE TABLE lngc3 (XLesson float, Xdone float);
CREATE TABLE lngc4 (XLesson float, XCnt float, Xtch float, Xdone float);
CREATE TABLE lngch (XLesson float, Xtch float, Xdone float);
