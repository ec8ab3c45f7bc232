-- Standard and actual cost of each work order per month: material, labour, overhead.
-- Every order is costed in its own month; every fourth one again in the next month.
CREATE TABLE work_order_costs (type TEXT NOT NULL, number TEXT NOT NULL,
  year_month TEXT NOT NULL, std_material REAL NOT NULL, act_material REAL NOT NULL,
  std_labour REAL NOT NULL, act_labour REAL NOT NULL, std_overhead REAL NOT NULL,
  act_overhead REAL NOT NULL, PRIMARY KEY (type, number, year_month));
INSERT INTO work_order_costs
SELECT type, number, year_month,
       planned * 12.5, planned * 12.5 + (CAST(number AS INTEGER) % 7 - 3) * 10.25,
       planned * 3.2, planned * 3.2 + (CAST(number AS INTEGER) % 5 - 2) * 4.5,
       planned * 1.75, planned * 1.75 + (CAST(number AS INTEGER) % 3 - 1) * 2.5
FROM work_orders;
INSERT INTO work_order_costs
SELECT type, number,
       printf('%s%02d', substr(year_month, 1, 4), CAST(substr(year_month, 5, 2) AS INTEGER) + 1),
       planned * 2.5, planned * 2.5 + 7.5, planned * 0.8, planned * 0.8 - 1.5,
       planned * 0.5, planned * 0.5 + 0.25
FROM work_orders
WHERE CAST(number AS INTEGER) % 4 = 0 AND substr(year_month, 5, 2) <> '12';
