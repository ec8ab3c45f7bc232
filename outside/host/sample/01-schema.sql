-- The sample ERP database the reference host answers the plug-in from. Every table the
-- host application object reads; the named queries are kept as data, keyed by
-- (program, query), and run with their parameters bound.
CREATE TABLE companies (id TEXT PRIMARY KEY, name TEXT NOT NULL, db_name TEXT NOT NULL);
CREATE TABLE users (id TEXT PRIMARY KEY, name TEXT NOT NULL, company TEXT NOT NULL);
CREATE TABLE programs (
  code TEXT PRIMARY KEY, name TEXT NOT NULL, kind TEXT NOT NULL, module TEXT NOT NULL,
  want_log TEXT NOT NULL, version TEXT NOT NULL, help TEXT NOT NULL, name_en TEXT NOT NULL,
  refuse_query TEXT NOT NULL);
CREATE TABLE messages (
  type TEXT NOT NULL, id TEXT NOT NULL, lang TEXT NOT NULL, text TEXT NOT NULL,
  PRIMARY KEY (type, id, lang));
CREATE TABLE settings (company TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL,
  PRIMARY KEY (company, name));
-- Footnotes (kind 'N') and sign-offs (kind 'S'): a code and three lines.
CREATE TABLE print_blocks (kind TEXT NOT NULL, code TEXT NOT NULL, line1 TEXT NOT NULL,
  line2 TEXT NOT NULL, line3 TEXT NOT NULL, PRIMARY KEY (kind, code));
-- A program's default footnote and sign-off and whether the person may pick others.
CREATE TABLE print_defaults (program TEXT PRIMARY KEY, note TEXT NOT NULL,
  note_pick TEXT NOT NULL, sign TEXT NOT NULL, sign_pick TEXT NOT NULL);
CREATE TABLE work_order_types (type TEXT PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE work_orders (type TEXT NOT NULL, number TEXT NOT NULL, year_month TEXT NOT NULL,
  item TEXT NOT NULL, planned REAL NOT NULL, status TEXT NOT NULL,
  PRIMARY KEY (type, number));
CREATE TABLE items (code TEXT PRIMARY KEY, name TEXT NOT NULL, unit TEXT NOT NULL);
CREATE TABLE phrases (user_id TEXT NOT NULL, seq INTEGER NOT NULL, text TEXT NOT NULL,
  PRIMARY KEY (user_id, seq));
CREATE TABLE module_files (name TEXT PRIMARY KEY, version TEXT NOT NULL, size INTEGER NOT NULL,
  modified TEXT NOT NULL);
CREATE TABLE date_kinds (code INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE web_report_config (company TEXT PRIMARY KEY, site_url TEXT NOT NULL);
CREATE TABLE named_queries (program TEXT NOT NULL, query TEXT NOT NULL, sql TEXT NOT NULL,
  params INTEGER NOT NULL, PRIMARY KEY (program, query));
