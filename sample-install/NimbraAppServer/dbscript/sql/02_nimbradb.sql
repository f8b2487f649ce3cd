-- The IM server's database: group (conference) rooms, their member roles and room areas, with the
-- sample enterprise's rooms. Self-contained: creates the database when missing and replaces its tables.
SET NAMES utf8mb4;
CREATE DATABASE IF NOT EXISTS nimbradb DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
USE nimbradb;

-- persistant: 1 a permanent room, 0 a temporary one, 2 a room that is never listed.
-- add_time and Last_time are Unix times.
DROP TABLE IF EXISTS t_conference_info;
CREATE TABLE t_conference_info (
    id int NOT NULL AUTO_INCREMENT,
    roomid varchar(255) NOT NULL,
    roomname varchar(100) NOT NULL DEFAULT '',
    owner varchar(100) NOT NULL DEFAULT '',
    subject varchar(255) DEFAULT NULL,
    add_time int NOT NULL DEFAULT 0,
    Last_time int NOT NULL DEFAULT 0,
    persistant int NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY uk_conference_roomid (roomid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row per member of a room.
DROP TABLE IF EXISTS t_conference_roles;
CREATE TABLE t_conference_roles (
    id int NOT NULL AUTO_INCREMENT,
    roomid varchar(255) NOT NULL,
    userid varchar(100) NOT NULL,
    role varchar(10) NOT NULL DEFAULT '1',
    PRIMARY KEY (id),
    KEY idx_roles_room (roomid)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS t_conference_rooms;
CREATE TABLE t_conference_rooms (
    id int NOT NULL AUTO_INCREMENT,
    roomid varchar(255) NOT NULL DEFAULT '',
    ent_area varchar(100) NOT NULL DEFAULT '',
    PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

INSERT INTO t_conference_info (id, roomid, roomname, owner, subject, add_time, Last_time, persistant) VALUES
    (1, 'dev@conference.qinghe.local', '研发讨论组', 'zhangwei@qinghe.local', '版本计划', 1457000000,
     1709250000, 1),
    (2, 'market@conference.qinghe.local', '市场部群', 'wangfang@qinghe.local', NULL, 1460000000, 1709100000,
     1),
    (3, 'allhands@conference.qinghe.local', '全体员工', 'admin@qinghe.local', '通知', 1434000000, 1709260000,
     1),
    (4, 'tmp8731@conference.qinghe.local', '临时会话', 'lina@qinghe.local', NULL, 1709200000, 1709200500, 0),
    (5, 'archived@conference.qinghe.local', '已归档群', 'admin@qinghe.local', NULL, 1440000000, 1450000000, 2);

INSERT INTO t_conference_roles (roomid, userid, role) VALUES
    ('dev@conference.qinghe.local', 'zhangwei@qinghe.local', '10'),
    ('dev@conference.qinghe.local', 'lina@qinghe.local', '1'),
    ('dev@conference.qinghe.local', 'zhaolei@qinghe.local', '1'),
    ('market@conference.qinghe.local', 'wangfang@qinghe.local', '10'),
    ('market@conference.qinghe.local', 'admin@qinghe.local', '1'),
    ('allhands@conference.qinghe.local', 'admin@qinghe.local', '10'),
    ('allhands@conference.qinghe.local', 'zhangwei@qinghe.local', '1'),
    ('allhands@conference.qinghe.local', 'lina@qinghe.local', '1'),
    ('allhands@conference.qinghe.local', 'wangfang@qinghe.local', '1'),
    ('allhands@conference.qinghe.local', 'zhaolei@qinghe.local', '1'),
    ('tmp8731@conference.qinghe.local', 'lina@qinghe.local', '10');

INSERT INTO t_conference_rooms (id, roomid, ent_area) VALUES
    (1, 'dev@conference.qinghe.local', 'qinghe.local'),
    (2, 'market@conference.qinghe.local', 'qinghe.local'),
    (3, 'allhands@conference.qinghe.local', 'qinghe.local');
