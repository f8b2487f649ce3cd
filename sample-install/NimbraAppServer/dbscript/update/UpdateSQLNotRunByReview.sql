-- Changes for installations that come from a version before 2.8. Safe to run again.
CREATE TABLE IF NOT EXISTS nimbradb.t_schema_update (
    id INT AUTO_INCREMENT PRIMARY KEY,
    script VARCHAR(64) NOT NULL,
    applied_at DATETIME NOT NULL
) DEFAULT CHARSET=utf8mb4;
INSERT INTO nimbradb.t_schema_update (script, applied_at) VALUES ('UpdateSQLNotRunByReview', NOW());
