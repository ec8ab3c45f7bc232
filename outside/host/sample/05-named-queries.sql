-- The named queries the data check, the settings counter and the lookup window answer,
-- keyed by (program, query). ?1, ?2 ... are the caller's parameters, always bound.
INSERT INTO named_queries (program, query, params, sql) VALUES
('ADMMB', '01', 1,
 'SELECT name, kind, module, version, want_log, help, code, name_en FROM programs WHERE code = upper(?1)'),
('ADMMB', '11', 1,
 'SELECT code, name, kind, refuse_query FROM programs WHERE code = upper(?1)'),
('CMSMT', '01', 1,
 'SELECT d.note, d.note_pick, '''', n.line1, n.line2, n.line3, d.sign, d.sign_pick, '''', s.line1, s.line2, s.line3
    FROM print_defaults d
    LEFT JOIN print_blocks n ON n.kind = ''1'' AND n.code = d.note
    LEFT JOIN print_blocks s ON s.kind = ''2'' AND s.code = d.sign
   WHERE d.program = upper(?1)'),
('CMSMS', '01', 2,
 'SELECT code, line1, line2, line3 FROM print_blocks WHERE kind = ?1 AND code = ?2'),
('CMSMA', '02', 1,
 'SELECT site_url FROM web_report_config WHERE ?1 = '''' OR company = ?1 ORDER BY company'),
('QMXME', '01', 1,
 'SELECT id, name, db_name FROM companies WHERE id = ?1'),
('QMXMA', '04', 1,
 'SELECT code, name FROM date_kinds WHERE ?1 = '''' OR code = ?1 ORDER BY code'),
('CSTTB', '01', 1,
 'SELECT w.type, w.number, t.name, w.item, i.name, w.planned, w.status
    FROM work_orders w JOIN work_order_types t ON t.type = w.type
    JOIN items i ON i.code = w.item
   WHERE ?1 = '''' OR w.year_month = replace(?1, ''/'', '''') ORDER BY w.type, w.number');
