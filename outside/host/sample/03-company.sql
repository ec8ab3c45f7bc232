-- The sample company: its users, settings, the report's program row, footnotes and
-- sign-offs, phrases, the server copies of module files.
INSERT INTO companies VALUES ('C01', '华东精密机械有限公司', 'DB01');
INSERT INTO users VALUES ('796', '王建国', 'C01'), ('tester', '测试员', 'C01'),
  ('admin', '系统管理员', 'C01');
INSERT INTO programs VALUES
  ('MVAR52', '材料差异汇总表', 'R', 'MVA', 'N', '870401-0.00.00', 'MVA1252', 'Material Variance Summary', 'N');
INSERT INTO settings (company, name, value) VALUES
  ('C01', 'QMX002', '华东精密机械有限公司'), ('C01', 'Sys001', '1'), ('C01', 'Sys002', '/'),
  ('C01', 'SYS007', '材料类别'), ('C01', 'SYS008', '用途'), ('C01', 'SYS026', 'N'),
  ('C01', 'SYS181', 'N');
INSERT INTO print_blocks VALUES
  ('1', 'N01', '本表仅供内部使用', '数量单位：件', '金额单位：元'),
  ('1', 'N02', '成本会计复核', '', ''),
  ('2', 'S01', '制表：', '审核：', '核准：'),
  ('2', 'S02', '成本会计：', '财务主管：', '');
INSERT INTO print_defaults VALUES ('MVAR52', 'N01', 'Y', 'S01', 'Y');
INSERT INTO phrases VALUES ('796', 1, '本月结账前数据'), ('796', 2, '仅含已结案工单'),
  ('tester', 1, '测试用条件');
INSERT INTO module_files VALUES ('mvar52s.dll', '870401-0.00.00', 0, '2024/04/01 00:00:00');
INSERT INTO date_kinds VALUES (1, '公历 YYYYMMDD'), (2, '民国 YYYMMDD');
INSERT INTO items VALUES ('A1001', '主轴', 'PCS'), ('A1002', '齿轮箱', 'PCS'),
  ('A1003', '联轴器', 'PCS'), ('B2001', '铸铁底座', 'PCS'), ('B2002', '导轨', 'SET');
INSERT INTO work_order_types VALUES ('01', '厂内工单'), ('02', '委外工单'), ('03', '重工工单');
