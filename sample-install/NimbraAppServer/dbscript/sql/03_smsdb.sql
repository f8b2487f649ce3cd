-- The SMS service's database: its parameters. The account is unbound in the sample; Param1 is the
-- installation's value mixed into the stored digest. Self-contained: creates the database when missing.
SET NAMES utf8mb4;
CREATE DATABASE IF NOT EXISTS smsdb DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
USE smsdb;

DROP TABLE IF EXISTS t_smsparam;
CREATE TABLE t_smsparam (
    paramkey varchar(50) NOT NULL,
    paramvalue varchar(255) NOT NULL DEFAULT '',
    PRIMARY KEY (paramkey)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

INSERT INTO t_smsparam (paramkey, paramvalue) VALUES
    ('username', ''),
    ('password', ''),
    ('Param1', 'q7Hd2xK9');
