-- The organisation directory database: enterprise, departments, users, lookups, guide state,
-- file-cabinet quotas and product channels, with a small sample enterprise.
-- Self-contained: creates the database when missing and replaces its tables.
SET NAMES utf8mb4;
CREATE DATABASE IF NOT EXISTS zorb5 DEFAULT CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
USE zorb5;

DROP TABLE IF EXISTS t_enterprise;
CREATE TABLE t_enterprise (
    AccountID int NOT NULL AUTO_INCREMENT,
    AccountName varchar(100) NOT NULL DEFAULT '',
    AccountNameExt varchar(100) NOT NULL DEFAULT '',
    Domain varchar(100) NOT NULL DEFAULT '',
    HomeUrl varchar(255) DEFAULT NULL,
    Industry varchar(100) DEFAULT NULL,
    SubIndustry varchar(100) DEFAULT NULL,
    CreateDate datetime DEFAULT NULL,
    OrganizeVersion int NOT NULL DEFAULT 0,
    DomainBeChange int NOT NULL DEFAULT 0,
    Host varchar(100) DEFAULT NULL,
    PRIMARY KEY (AccountID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS t_enterprise_info;
CREATE TABLE t_enterprise_info (
    AccountID int NOT NULL,
    LawOnwer varchar(100) DEFAULT NULL,
    Tel varchar(50) DEFAULT NULL,
    Province varchar(100) DEFAULT NULL,
    City varchar(100) DEFAULT NULL,
    District varchar(100) DEFAULT NULL,
    Addr varchar(255) DEFAULT NULL,
    Email varchar(100) DEFAULT NULL,
    QQ varchar(50) DEFAULT NULL,
    memo varchar(1000) DEFAULT NULL,
    PRIMARY KEY (AccountID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS t_enterprise_copy;
CREATE TABLE t_enterprise_copy (
    AccountID int NOT NULL,
    AccountName varchar(100) NOT NULL DEFAULT '',
    Domain varchar(100) NOT NULL DEFAULT '',
    PRIMARY KEY (AccountID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- Mapping is the path of department ids from the top, separated by commas ("1,2,3").
DROP TABLE IF EXISTS t_enterprise_dept;
CREATE TABLE t_enterprise_dept (
    ID int NOT NULL AUTO_INCREMENT,
    AccountID int NOT NULL,
    Name varchar(100) NOT NULL DEFAULT '',
    ParentID int NOT NULL DEFAULT 0,
    Mapping varchar(1000) NOT NULL DEFAULT '',
    Level int NOT NULL DEFAULT 0,
    PRIMARY KEY (ID),
    KEY idx_dept_account (AccountID, ParentID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS t_user;
CREATE TABLE t_user (
    PID int NOT NULL AUTO_INCREMENT,
    AccountID int NOT NULL,
    LoginName varchar(100) NOT NULL DEFAULT '',
    Password varchar(100) NOT NULL DEFAULT '',
    IMPassword varchar(100) NOT NULL DEFAULT '',
    IsAdmin int NOT NULL DEFAULT 0,
    superadmin int NOT NULL DEFAULT 0,
    DepartmentID int NOT NULL DEFAULT 0,
    DepartmentMapping varchar(1000) NOT NULL DEFAULT '',
    UserName varchar(100) NOT NULL DEFAULT '',
    JID varchar(100) NOT NULL DEFAULT '',
    CreateDate datetime DEFAULT NULL,
    LoginDate datetime DEFAULT NULL,
    Status int NOT NULL DEFAULT 0,
    IsDelete int NOT NULL DEFAULT 0,
    PRIMARY KEY (PID),
    KEY idx_user_account (AccountID, LoginName),
    KEY idx_user_jid (JID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS t_user_info;
CREATE TABLE t_user_info (
    PID int NOT NULL,
    AccountID int NOT NULL,
    NickName varchar(100) DEFAULT NULL,
    Title varchar(100) DEFAULT NULL,
    Country varchar(100) DEFAULT NULL,
    Province varchar(100) DEFAULT NULL,
    City varchar(100) DEFAULT NULL,
    District varchar(100) DEFAULT NULL,
    Addr varchar(255) DEFAULT NULL,
    TelAreaCode varchar(20) DEFAULT NULL,
    Tel varchar(50) DEFAULT NULL,
    TelExt varchar(20) DEFAULT NULL,
    Mobile varchar(50) DEFAULT NULL,
    FaxAreaCode varchar(20) DEFAULT NULL,
    Fax varchar(50) DEFAULT NULL,
    FaxExt varchar(20) DEFAULT NULL,
    Email varchar(100) DEFAULT NULL,
    BirthDay varchar(20) DEFAULT NULL,
    Memo varchar(1000) DEFAULT NULL,
    PRIMARY KEY (PID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS t_syn_vcard_temp;
CREATE TABLE t_syn_vcard_temp (
    PID int NOT NULL,
    owner_jid varchar(100) NOT NULL DEFAULT '',
    vcard text,
    PRIMARY KEY (PID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS t_syn_private;
CREATE TABLE t_syn_private (
    ID int NOT NULL AUTO_INCREMENT,
    owner_jid varchar(100) NOT NULL DEFAULT '',
    namespace varchar(255) NOT NULL DEFAULT '',
    data text,
    PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS t_temp_deluser;
CREATE TABLE t_temp_deluser (
    ID int NOT NULL AUTO_INCREMENT,
    PID int NOT NULL,
    JID varchar(100) NOT NULL DEFAULT '',
    PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- status 1: online.
DROP TABLE IF EXISTS t_user_online;
CREATE TABLE t_user_online (
    JID varchar(100) NOT NULL,
    status int NOT NULL DEFAULT 0,
    LoginTime datetime DEFAULT NULL,
    PRIMARY KEY (JID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS t_province;
CREATE TABLE t_province (
    id int NOT NULL AUTO_INCREMENT,
    provinceID int NOT NULL,
    province varchar(100) NOT NULL,
    PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS t_city;
CREATE TABLE t_city (
    id int NOT NULL AUTO_INCREMENT,
    cityID int NOT NULL,
    city varchar(100) NOT NULL,
    fatherID int NOT NULL,
    PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS t_area;
CREATE TABLE t_area (
    id int NOT NULL AUTO_INCREMENT,
    areaID int NOT NULL,
    area varchar(100) NOT NULL,
    fatherID int NOT NULL,
    PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS t_industry;
CREATE TABLE t_industry (
    id int NOT NULL AUTO_INCREMENT,
    IndustryID int NOT NULL,
    Industry varchar(100) NOT NULL,
    PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS t_subindustry;
CREATE TABLE t_subindustry (
    id int NOT NULL AUTO_INCREMENT,
    SubIndustryID int NOT NULL,
    SubIndustry varchar(100) NOT NULL,
    fatherID int NOT NULL,
    PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row per guide: "OrgMgr" (organisation guide step), "PwdType" (1 while passwords are MD5 digests).
DROP TABLE IF EXISTS t_guidemodule;
CREATE TABLE t_guidemodule (
    GuideModuleName varchar(50) NOT NULL,
    GuideIndex int NOT NULL DEFAULT 0,
    PRIMARY KEY (GuideModuleName)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- File-cabinet quotas of an enterprise, in kilobytes.
DROP TABLE IF EXISTS t_fa_filearkconfigtable;
CREATE TABLE t_fa_filearkconfigtable (
    AccountID int NOT NULL,
    Domain varchar(100) NOT NULL DEFAULT '',
    TotalFileArkSize bigint NOT NULL DEFAULT 0,
    DomainFileArkSize bigint NOT NULL DEFAULT 0,
    PersonFileArkSize bigint NOT NULL DEFAULT 0,
    EachPersonFileArkSize bigint NOT NULL DEFAULT 0,
    UsedPersonFileArkSize bigint NOT NULL DEFAULT 0,
    ConferenceFileArkSize bigint NOT NULL DEFAULT 0,
    EachConferenceFileArkSize bigint NOT NULL DEFAULT 0,
    UsedConferenceFileArkSize bigint NOT NULL DEFAULT 0,
    PRIMARY KEY (AccountID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- One row per file cabinet; a free one has no owner and status 0. Sizes in kilobytes.
DROP TABLE IF EXISTS t_fa_filearkinfotable;
CREATE TABLE t_fa_filearkinfotable (
    ID int NOT NULL AUTO_INCREMENT,
    OwnerID varchar(255) DEFAULT NULL,
    CreaterId varchar(255) DEFAULT NULL,
    Createdate varchar(30) DEFAULT NULL,
    Totalsize bigint NOT NULL DEFAULT 0,
    UsedSize bigint NOT NULL DEFAULT 0,
    `status` int NOT NULL DEFAULT 0,
    PRIMARY KEY (ID),
    KEY idx_fa_owner (OwnerID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS t_product;
CREATE TABLE t_product (
    ProductID int NOT NULL,
    ProductName varchar(100) NOT NULL DEFAULT '',
    PRIMARY KEY (ProductID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS t_product_ordertype;
CREATE TABLE t_product_ordertype (
    ID int NOT NULL,
    TypeName varchar(50) NOT NULL DEFAULT '',
    PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS t_supplier_channels;
CREATE TABLE t_supplier_channels (
    ID int NOT NULL AUTO_INCREMENT,
    AccountID int NOT NULL,
    OrderType int NOT NULL,
    ProductID int NOT NULL,
    PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

DROP TABLE IF EXISTS t_user_assoc_channels;
CREATE TABLE t_user_assoc_channels (
    ID int NOT NULL AUTO_INCREMENT,
    PID int NOT NULL,
    AccountID int NOT NULL,
    OrderTypeID int NOT NULL,
    ChannelID int NOT NULL,
    PRIMARY KEY (ID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;

-- The full path of a department: the names along its mapping from the top, separated by
-- backslashes ("总部\研发中心\软件部"). NULL for an unknown department.
DROP FUNCTION IF EXISTS Getfulldepartment;
DELIMITER //
CREATE FUNCTION Getfulldepartment(pAccountID varchar(50), pDeptID varchar(50), pMapping varchar(1000))
RETURNS varchar(2000) CHARSET utf8mb4
READS SQL DATA
BEGIN
    DECLARE path varchar(2000) DEFAULT NULL;
    DECLARE rest varchar(1000);
    DECLARE part varchar(50);
    DECLARE levelName varchar(100);
    IF pAccountID IS NULL OR pDeptID IS NULL THEN
        RETURN NULL;
    END IF;
    SET rest = IFNULL(pMapping, '');
    IF rest = '' THEN
        SET rest = pDeptID;
    END IF;
    WHILE rest <> '' DO
        SET part = TRIM(SUBSTRING_INDEX(rest, ',', 1));
        IF LOCATE(',', rest) > 0 THEN
            SET rest = SUBSTRING(rest, LOCATE(',', rest) + 1);
        ELSE
            SET rest = '';
        END IF;
        IF part <> '' THEN
            SET levelName = NULL;
            SELECT Name INTO levelName FROM t_enterprise_dept
                WHERE AccountID = pAccountID AND ID = part LIMIT 1;
            IF levelName IS NOT NULL THEN
                SET path = IF(path IS NULL, levelName, CONCAT(path, '\\', levelName));
            END IF;
        END IF;
    END WHILE;
    RETURN path;
END//
DELIMITER ;

-- Sample enterprise.
INSERT INTO t_enterprise (AccountID, AccountName, AccountNameExt, Domain, HomeUrl, Industry, SubIndustry,
                          CreateDate, OrganizeVersion, DomainBeChange, Host) VALUES
    (1, '青禾信息技术有限公司', '青禾科技', 'qinghe.local', 'http://www.qinghe.example/', '信息技术',
     '软件开发', '2015-06-01 00:00:00', 3, 0, '127.0.0.1');
INSERT INTO t_enterprise_info (AccountID, LawOnwer, Tel, Province, City, District, Addr, Email, QQ, memo) VALUES
    (1, '陈晓明', '0571-86001234', '浙江省', '杭州市', '西湖区', '文三路 90 号 8 楼', 'contact@qinghe.example',
     '800012345', '企业即时通讯示例数据');
INSERT INTO t_enterprise_copy (AccountID, AccountName, Domain) VALUES (1, '青禾信息技术有限公司', 'qinghe.local');

INSERT INTO t_enterprise_dept (ID, AccountID, Name, ParentID, Mapping, Level) VALUES
    (1, 1, '总部', 0, '1', 1),
    (2, 1, '研发中心', 1, '1,2', 2),
    (3, 1, '软件部', 2, '1,2,3', 3),
    (4, 1, '测试组', 3, '1,2,3,4', 4),
    (5, 1, '市场部', 1, '1,5', 2);

INSERT INTO t_user (PID, AccountID, LoginName, Password, IMPassword, IsAdmin, superadmin, DepartmentID,
                    DepartmentMapping, UserName, JID, CreateDate, LoginDate, Status, IsDelete) VALUES
    (1, 1, 'admin', 'tulip482', 'tulip482', 1, 1, 1, '1', '系统管理员', 'admin@qinghe.local',
     '2015-06-01 09:00:00', '2024-03-01 08:30:00', 1, 0),
    (2, 1, 'zhangwei', '284713', '284713', 1, 0, 3, '1,2,3', '张伟', 'zhangwei@qinghe.local',
     '2015-06-02 09:00:00', '2024-03-01 08:45:00', 1, 0),
    (3, 1, 'lina', '284713', '284713', 0, 0, 4, '1,2,3,4', '李娜', 'lina@qinghe.local',
     '2015-06-02 09:05:00', '2024-02-28 17:20:00', 0, 0),
    (4, 1, 'wangfang', '284713', '284713', 0, 0, 5, '1,5', '王芳', 'wangfang@qinghe.local',
     '2016-01-10 10:00:00', NULL, 0, 0),
    (5, 1, 'liuyang', '284713', '284713', 0, 0, 5, '1,5', '刘洋', 'liuyang@qinghe.local',
     '2016-02-01 10:00:00', NULL, 0, 1),
    (6, 1, 'zhaolei', '284713', '284713', 0, 0, 2, '1,2', '赵磊', 'zhaolei@qinghe.local',
     '2017-05-20 14:00:00', '2024-03-01 09:10:00', 1, 0);

INSERT INTO t_user_info (PID, AccountID, NickName, Title, Country, Province, City, District, Addr, TelAreaCode,
                         Tel, TelExt, Mobile, FaxAreaCode, Fax, FaxExt, Email, BirthDay, Memo) VALUES
    (1, 1, '管理员', '系统管理员', '中国', '浙江省', '杭州市', '西湖区', '文三路 90 号', '0571', '86001234',
     '800', '13800000001', '0571', '86001235', '', 'admin@qinghe.example', '1980-01-01', ''),
    (2, 1, '阿伟', '研发经理', '中国', '浙江省', '杭州市', '西湖区', '文三路 90 号', '0571', '86001236', '801',
     '13800000002', '', '', '', 'zhangwei@qinghe.example', '1985-04-12', '负责研发中心'),
    (3, 1, '娜娜', '测试工程师', '中国', '浙江省', '杭州市', '滨江区', '江南大道 100 号', '0571', '86001237',
     '', '13800000003', '', '', '', 'lina@qinghe.example', '1990-09-30', ''),
    (4, 1, '', '市场专员', '中国', '广东省', '深圳市', '南山区', '科技园南区', '0755', '26001234', '', '13800000004',
     '', '', '', 'wangfang@qinghe.example', '', ''),
    (5, 1, '', '市场专员', '中国', '广东省', '广州市', '天河区', '', '', '', '', '13800000005', '', '', '',
     'liuyang@qinghe.example', '', '已离职'),
    (6, 1, '磊子', '架构师', '中国', '北京市', '北京市', '海淀区', '中关村大街 1 号', '010', '62001234', '',
     '13800000006', '', '', '', 'zhaolei@qinghe.example', '1988-11-11', '');

INSERT INTO t_syn_vcard_temp (PID, owner_jid, vcard) VALUES
    (1, 'admin@qinghe.local', NULL), (2, 'zhangwei@qinghe.local', NULL), (3, 'lina@qinghe.local', NULL),
    (4, 'wangfang@qinghe.local', NULL), (6, 'zhaolei@qinghe.local', NULL);
INSERT INTO t_syn_private (owner_jid, namespace, data) VALUES
    ('zhangwei@qinghe.local', 'storage:bookmarks', '<storage xmlns="storage:bookmarks"/>');

INSERT INTO t_user_online (JID, status, LoginTime) VALUES
    ('admin@qinghe.local', 1, '2024-03-01 08:30:00'),
    ('zhangwei@qinghe.local', 1, '2024-03-01 08:45:00'),
    ('zhaolei@qinghe.local', 1, '2024-03-01 09:10:00'),
    ('lina@qinghe.local', 0, '2024-02-28 17:20:00');

INSERT INTO t_province (id, provinceID, province) VALUES
    (1, 11, '北京市'), (2, 33, '浙江省'), (3, 44, '广东省');
INSERT INTO t_city (id, cityID, city, fatherID) VALUES
    (1, 1101, '北京市', 11), (2, 3301, '杭州市', 33), (3, 3302, '宁波市', 33), (4, 4401, '广州市', 44),
    (5, 4403, '深圳市', 44);
INSERT INTO t_area (id, areaID, area, fatherID) VALUES
    (1, 110105, '朝阳区', 1101), (2, 110108, '海淀区', 1101), (3, 330106, '西湖区', 3301),
    (4, 330108, '滨江区', 3301), (5, 330203, '海曙区', 3302), (6, 440106, '天河区', 4401),
    (7, 440305, '南山区', 4403), (8, 440304, '福田区', 4403);
INSERT INTO t_industry (id, IndustryID, Industry) VALUES
    (1, 1, '信息技术'), (2, 2, '制造业'), (3, 3, '金融业');
INSERT INTO t_subindustry (id, SubIndustryID, SubIndustry, fatherID) VALUES
    (1, 101, '软件开发', 1), (2, 102, '系统集成', 1), (3, 201, '电子制造', 2), (4, 202, '机械制造', 2),
    (5, 301, '银行', 3), (6, 302, '保险', 3);

INSERT INTO t_guidemodule (GuideModuleName, GuideIndex) VALUES ('OrgMgr', 2);

INSERT INTO t_fa_filearkconfigtable (AccountID, Domain, TotalFileArkSize, DomainFileArkSize, PersonFileArkSize,
                                     EachPersonFileArkSize, UsedPersonFileArkSize, ConferenceFileArkSize,
                                     EachConferenceFileArkSize, UsedConferenceFileArkSize) VALUES
    (1, 'qinghe.local', 10485760, 1048576, 5242880, 51200, 256000, 2097152, 102400, 204800);
INSERT INTO t_fa_filearkinfotable (ID, OwnerID, CreaterId, Createdate, Totalsize, UsedSize, `status`) VALUES
    (1, 'admin@qinghe.local', 'admin@qinghe.local', '2015-06-01 09:00:00', 51200, 1024, 1),
    (2, 'zhangwei@qinghe.local', 'zhangwei@qinghe.local', '2015-06-02 09:00:00', 51200, 40960, 1),
    (3, 'lina@qinghe.local', 'lina@qinghe.local', '2015-06-02 09:05:00', 51200, 0, 1),
    (4, 'dev@conference.qinghe.local', 'zhangwei@qinghe.local', '2016-03-01 10:00:00', 102400, 81920, 1),
    (5, NULL, NULL, NULL, 0, 0, 0),
    (6, NULL, NULL, NULL, 0, 0, 0);

INSERT INTO t_product (ProductID, ProductName) VALUES (1, '文件柜');
INSERT INTO t_product_ordertype (ID, TypeName) VALUES (1, 'FileArk'), (2, 'SMS');
INSERT INTO t_supplier_channels (ID, AccountID, OrderType, ProductID) VALUES (1, 1, 1, 1);
INSERT INTO t_user_assoc_channels (PID, AccountID, OrderTypeID, ChannelID) VALUES
    (1, 1, 1, 1), (2, 1, 1, 1), (3, 1, 1, 1);
