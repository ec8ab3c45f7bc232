-- A few hundred work orders over 2024: type, five-digit number, month, item, quantity.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 360)
INSERT INTO work_orders (type, number, year_month, item, planned, status)
SELECT CASE WHEN i % 11 = 0 THEN '03' WHEN i % 7 = 0 THEN '02' ELSE '01' END,
       printf('%05d', i),
       printf('2024%02d', (i - 1) / 30 + 1),
       CASE i % 5 WHEN 0 THEN 'A1001' WHEN 1 THEN 'A1002' WHEN 2 THEN 'A1003' WHEN 3 THEN 'B2001' ELSE 'B2002' END,
       (i % 9 + 1) * 50,
       CASE WHEN i % 13 = 0 THEN 'C' ELSE 'N' END
FROM n;
