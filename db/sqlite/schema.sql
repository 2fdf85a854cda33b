-- Kelmor CRM schema for SQLite (the embedded default database).
-- Text compares without regard to case (COLLATE NOCASE); dates are stored as
-- 'yyyy-MM-dd' or 'yyyy-MM-dd hh:mm:ss' text; the empty date is '1900-08-14'.

CREATE TABLE t_client (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_cltID INTEGER DEFAULT 0,
  F_code VARCHAR(50) COLLATE NOCASE,
  F_name VARCHAR(100) COLLATE NOCASE,
  F_type VARCHAR(100) COLLATE NOCASE,
  F_hangye VARCHAR(255) COLLATE NOCASE,
  F_laiyuan VARCHAR(50) COLLATE NOCASE,
  F_country VARCHAR(50) COLLATE NOCASE,
  F_province VARCHAR(50) COLLATE NOCASE,
  F_city VARCHAR(50) COLLATE NOCASE,
  F_address VARCHAR(255) COLLATE NOCASE,
  F_postcode VARCHAR(50) COLLATE NOCASE,
  F_phone VARCHAR(50) COLLATE NOCASE,
  F_fax VARCHAR(50) COLLATE NOCASE,
  F_homepage VARCHAR(50) COLLATE NOCASE,
  F_email VARCHAR(50) COLLATE NOCASE,
  F_enrol VARCHAR(50) COLLATE NOCASE,
  F_khbank VARCHAR(50) COLLATE NOCASE,
  F_bankcode VARCHAR(50) COLLATE NOCASE,
  F_good VARCHAR(255) COLLATE NOCASE,
  F_xuqiu VARCHAR(255) COLLATE NOCASE,
  F_shuihao VARCHAR(50) COLLATE NOCASE,
  F_mem TEXT COLLATE NOCASE,
  F_useFlag BOOLEAN DEFAULT 0,
  F_empName VARCHAR(50) COLLATE NOCASE,
  F_editdate DATETIME,
  F_movephone VARCHAR(50) COLLATE NOCASE,
  F_date DATETIME,
  F_QQ VARCHAR(50) COLLATE NOCASE,
  F_ZF1 VARCHAR(50) COLLATE NOCASE,
  F_ZF2 VARCHAR(50) COLLATE NOCASE,
  F_ZF3 VARCHAR(50) COLLATE NOCASE,
  F_ZF4 VARCHAR(50) COLLATE NOCASE,
  F_ZF5 VARCHAR(50) COLLATE NOCASE,
  F_SZ1 FLOAT,
  F_SZ2 FLOAT,
  F_SZ3 FLOAT,
  F_RQ1 DATETIME,
  F_RQ2 DATETIME,
  F_RQ3 DATETIME,
  F_LXRname VARCHAR(50) COLLATE NOCASE,
  F_LXRdept VARCHAR(50) COLLATE NOCASE,
  F_LXRduty VARCHAR(50) COLLATE NOCASE,
  F_LXRphone VARCHAR(255) COLLATE NOCASE,
  F_LXRqq VARCHAR(50) COLLATE NOCASE,
  F_LXRemail VARCHAR(50) COLLATE NOCASE
);
-- A customer number names one customer; 0 is a row not yet numbered (import).
CREATE UNIQUE INDEX ix_client_cltid ON t_client(F_cltID) WHERE F_cltID > 0;
-- Every row, numbered or not: searches through contacts and products reach
-- the customers by number.
CREATE INDEX ix_client_cltid_all ON t_client(F_cltID);
CREATE INDEX ix_client_code ON t_client(F_code);
CREATE INDEX ix_client_name ON t_client(F_name);
CREATE INDEX ix_client_hangye ON t_client(F_hangye);
CREATE INDEX ix_client_empname ON t_client(F_empName);
-- Every column the customer list can show and sort by has an index, so that a
-- title click orders a million customers by reading the index, not the table.
CREATE INDEX ix_client_s_type ON t_client(F_type);
CREATE INDEX ix_client_s_laiyuan ON t_client(F_laiyuan);
CREATE INDEX ix_client_s_country ON t_client(F_country);
CREATE INDEX ix_client_s_province ON t_client(F_province);
CREATE INDEX ix_client_s_city ON t_client(F_city);
CREATE INDEX ix_client_s_address ON t_client(F_address);
CREATE INDEX ix_client_s_postcode ON t_client(F_postcode);
CREATE INDEX ix_client_s_phone ON t_client(F_phone);
CREATE INDEX ix_client_s_fax ON t_client(F_fax);
CREATE INDEX ix_client_s_homepage ON t_client(F_homepage);
CREATE INDEX ix_client_s_email ON t_client(F_email);
CREATE INDEX ix_client_s_enrol ON t_client(F_enrol);
CREATE INDEX ix_client_s_khbank ON t_client(F_khbank);
CREATE INDEX ix_client_s_bankcode ON t_client(F_bankcode);
CREATE INDEX ix_client_s_good ON t_client(F_good);
CREATE INDEX ix_client_s_xuqiu ON t_client(F_xuqiu);
CREATE INDEX ix_client_s_shuihao ON t_client(F_shuihao);
CREATE INDEX ix_client_s_useflag ON t_client(F_useFlag);
CREATE INDEX ix_client_s_editdate ON t_client(F_editdate);
CREATE INDEX ix_client_s_movephone ON t_client(F_movephone);
CREATE INDEX ix_client_s_date ON t_client(F_date);
CREATE INDEX ix_client_s_qq ON t_client(F_QQ);
CREATE INDEX ix_client_s_zf1 ON t_client(F_ZF1);
CREATE INDEX ix_client_s_zf2 ON t_client(F_ZF2);
CREATE INDEX ix_client_s_zf3 ON t_client(F_ZF3);
CREATE INDEX ix_client_s_zf4 ON t_client(F_ZF4);
CREATE INDEX ix_client_s_zf5 ON t_client(F_ZF5);
CREATE INDEX ix_client_s_sz1 ON t_client(F_SZ1);
CREATE INDEX ix_client_s_sz2 ON t_client(F_SZ2);
CREATE INDEX ix_client_s_sz3 ON t_client(F_SZ3);
CREATE INDEX ix_client_s_rq1 ON t_client(F_RQ1);
CREATE INDEX ix_client_s_rq2 ON t_client(F_RQ2);
CREATE INDEX ix_client_s_rq3 ON t_client(F_RQ3);
CREATE INDEX ix_client_s_lxrname ON t_client(F_LXRname);
CREATE INDEX ix_client_s_lxrdept ON t_client(F_LXRdept);
CREATE INDEX ix_client_s_lxrduty ON t_client(F_LXRduty);
CREATE INDEX ix_client_s_lxrphone ON t_client(F_LXRphone);
CREATE INDEX ix_client_s_lxrqq ON t_client(F_LXRqq);
CREATE INDEX ix_client_s_lxremail ON t_client(F_LXRemail);

CREATE TABLE t_linkman (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_cltID INTEGER,
  F_code VARCHAR(50) COLLATE NOCASE,
  F_name VARCHAR(50) COLLATE NOCASE,
  F_IFkey BOOLEAN DEFAULT 0,
  F_dept VARCHAR(50) COLLATE NOCASE,
  F_duty VARCHAR(50) COLLATE NOCASE,
  F_officePhone VARCHAR(50) COLLATE NOCASE,
  F_homePhone VARCHAR(50) COLLATE NOCASE,
  F_handPhone VARCHAR(50) COLLATE NOCASE,
  F_Fax VARCHAR(50) COLLATE NOCASE,
  F_Email VARCHAR(50) COLLATE NOCASE,
  F_Address VARCHAR(50) COLLATE NOCASE,
  F_birthday DATETIME,
  F_shihao VARCHAR(255) COLLATE NOCASE,
  F_mem TEXT COLLATE NOCASE,
  F_QQ VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX ix_linkman_cltid ON t_linkman(F_cltID);
CREATE INDEX ix_linkman_name ON t_linkman(F_name);

CREATE TABLE t_LXrec (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_cltID INTEGER,
  F_date DATETIME,
  F_caption VARCHAR(255) COLLATE NOCASE,
  F_EmpName VARCHAR(50) COLLATE NOCASE,
  F_mode VARCHAR(50) COLLATE NOCASE,
  F_mem TEXT COLLATE NOCASE,
  F_OperName VARCHAR(50) COLLATE NOCASE,
  F_ZJmem VARCHAR(50) COLLATE NOCASE,
  F_IFgj BOOLEAN DEFAULT 0,
  F_awokeDate DATETIME
);
CREATE INDEX ix_lxrec_cltid ON t_LXrec(F_cltID);
CREATE INDEX ix_lxrec_date ON t_LXrec(F_date);

CREATE TABLE t_BJrec (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_cltID INTEGER,
  F_date DATETIME,
  F_billcode VARCHAR(255) COLLATE NOCASE,
  F_GDcode VARCHAR(50) COLLATE NOCASE,
  F_GDname VARCHAR(50) COLLATE NOCASE,
  F_name VARCHAR(255) COLLATE NOCASE,
  F_type VARCHAR(200) COLLATE NOCASE,
  F_spec VARCHAR(200) COLLATE NOCASE,
  F_unit VARCHAR(50) COLLATE NOCASE,
  F_price NUMERIC(19,4),
  F_amount FLOAT,
  F_totalprice FLOAT,
  F_filepath VARCHAR(255) COLLATE NOCASE,
  F_mem TEXT COLLATE NOCASE,
  F_OperName VARCHAR(50) COLLATE NOCASE,
  F_awokeDate DATETIME
);
CREATE INDEX ix_bjrec_cltid ON t_BJrec(F_cltID);
CREATE INDEX ix_bjrec_date ON t_BJrec(F_date);

CREATE TABLE t_HTrec (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_cltID INTEGER,
  F_date DATETIME,
  F_empName VARCHAR(50) COLLATE NOCASE,
  F_HTcode VARCHAR(50) COLLATE NOCASE,
  F_HTname VARCHAR(255) COLLATE NOCASE,
  F_HTprice FLOAT,
  F_YFprice FLOAT,
  F_HTstatus VARCHAR(50) COLLATE NOCASE,
  F_filepath VARCHAR(255) COLLATE NOCASE,
  F_HTmem TEXT COLLATE NOCASE,
  F_mem TEXT COLLATE NOCASE,
  F_OperName VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX ix_htrec_cltid ON t_HTrec(F_cltID);
CREATE INDEX ix_htrec_date ON t_HTrec(F_date);

CREATE TABLE t_XSrec (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_cltID INTEGER,
  F_code VARCHAR(50) COLLATE NOCASE,
  F_date DATETIME,
  F_OLDcode VARCHAR(50) COLLATE NOCASE,
  F_makedate DATETIME,
  F_operName VARCHAR(50) COLLATE NOCASE,
  F_totalPrice FLOAT,
  F_memo1 TEXT COLLATE NOCASE,
  F_FHemp VARCHAR(50) COLLATE NOCASE,
  F_FHdate DATETIME,
  F_SHemp VARCHAR(50) COLLATE NOCASE,
  F_SHdate DATETIME,
  F_SHphone VARCHAR(50) COLLATE NOCASE,
  F_SHaddress VARCHAR(255) COLLATE NOCASE,
  F_FHfilePath VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX ix_xsrec_cltid ON t_XSrec(F_cltID);
CREATE INDEX ix_xsrec_code ON t_XSrec(F_code);
CREATE INDEX ix_xsrec_date ON t_XSrec(F_date);

CREATE TABLE t_XSdetail (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_code VARCHAR(50) COLLATE NOCASE,
  F_GDcode VARCHAR(50) COLLATE NOCASE,
  F_GDname VARCHAR(255) COLLATE NOCASE,
  F_type VARCHAR(255) COLLATE NOCASE,
  F_spec VARCHAR(50) COLLATE NOCASE,
  F_unit VARCHAR(50) COLLATE NOCASE,
  F_rate FLOAT,
  F_price FLOAT,
  F_amount FLOAT,
  F_totalPrice FLOAT,
  F_memo1 TEXT COLLATE NOCASE
);
CREATE INDEX ix_xsdetail_code ON t_XSdetail(F_code);

CREATE TABLE t_HFrec (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_cltID INTEGER,
  F_date DATETIME,
  F_EmpName VARCHAR(50) COLLATE NOCASE,
  F_mem1 TEXT COLLATE NOCASE,
  F_mem2 TEXT COLLATE NOCASE
);
CREATE INDEX ix_hfrec_cltid ON t_HFrec(F_cltID);
CREATE INDEX ix_hfrec_date ON t_HFrec(F_date);

CREATE TABLE t_TSrec (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_cltID INTEGER,
  F_date DATETIME,
  F_EmpName VARCHAR(50) COLLATE NOCASE,
  F_mem1 TEXT COLLATE NOCASE,
  F_mem2 TEXT COLLATE NOCASE,
  F_CLempName VARCHAR(50) COLLATE NOCASE,
  F_CLdate DATETIME
);
CREATE INDEX ix_tsrec_cltid ON t_TSrec(F_cltID);
CREATE INDEX ix_tsrec_date ON t_TSrec(F_date);

CREATE TABLE t_GooDrec (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_cltID INTEGER,
  F_editdate DATETIME,
  F_GDcode VARCHAR(50) COLLATE NOCASE,
  F_GDname VARCHAR(50) COLLATE NOCASE,
  F_name VARCHAR(255) COLLATE NOCASE,
  F_type VARCHAR(255) COLLATE NOCASE,
  F_spec VARCHAR(50) COLLATE NOCASE,
  F_unit VARCHAR(50) COLLATE NOCASE,
  F_price FLOAT,
  F_BuildAmount VARCHAR(50) COLLATE NOCASE,
  F_EnterAmount VARCHAR(50) COLLATE NOCASE,
  F_mem TEXT COLLATE NOCASE
);
CREATE INDEX ix_goodrec_cltid ON t_GooDrec(F_cltID);

CREATE TABLE t_TXrec (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_cltID INTEGER,
  F_AwokeDate DATETIME,
  F_AwokeTime VARCHAR(50) COLLATE NOCASE,
  F_Caption VARCHAR(255) COLLATE NOCASE,
  F_mem1 TEXT COLLATE NOCASE,
  F_OperName VARCHAR(50) COLLATE NOCASE,
  F_editDate VARCHAR(50) COLLATE NOCASE
);
CREATE INDEX ix_txrec_cltid ON t_TXrec(F_cltID);
CREATE INDEX ix_txrec_awokedate ON t_TXrec(F_AwokeDate);

CREATE TABLE t_CJrec (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_cltID INTEGER,
  F_date DATETIME
);
CREATE INDEX ix_cjrec_cltid ON t_CJrec(F_cltID);

CREATE TABLE LdCltRec (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_cltID INTEGER,
  F_date DATETIME,
  F_LDmem TEXT COLLATE NOCASE,
  F_LDtype VARCHAR(50) COLLATE NOCASE,
  F_LDdate DATETIME,
  F_mem TEXT COLLATE NOCASE,
  F_CLtype VARCHAR(50) COLLATE NOCASE,
  F_operName VARCHAR(50) COLLATE NOCASE,
  F_CLTcode VARCHAR(50) COLLATE NOCASE,
  F_CLTname VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX ix_ldcltrec_cltid ON LdCltRec(F_cltID);
CREATE INDEX ix_ldcltrec_lddate ON LdCltRec(F_LDdate);

CREATE TABLE t_goods (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_code VARCHAR(50) COLLATE NOCASE,
  F_name VARCHAR(50) COLLATE NOCASE,
  F_type VARCHAR(255) COLLATE NOCASE,
  F_spec VARCHAR(50) COLLATE NOCASE,
  F_unit VARCHAR(50) COLLATE NOCASE,
  F_price FLOAT,
  F_price1 FLOAT,
  F_price2 FLOAT,
  F_memo1 TEXT COLLATE NOCASE,
  F_Flag BOOLEAN DEFAULT 0
);
CREATE INDEX ix_goods_code ON t_goods(F_code);
-- one goods item to a code, compared as F_code = :code compares; goods without a code are left out
CREATE UNIQUE INDEX ix_goods_code_unique ON t_goods(F_code) WHERE F_code <> '';
CREATE INDEX ix_goods_name ON t_goods(F_name);

CREATE TABLE t_employee (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_code VARCHAR(50) COLLATE NOCASE,
  F_name VARCHAR(50) COLLATE NOCASE,
  F_sex VARCHAR(50) COLLATE NOCASE,
  F_dept VARCHAR(50) COLLATE NOCASE,
  F_duty VARCHAR(50) COLLATE NOCASE,
  F_xueLI VARCHAR(50) COLLATE NOCASE,
  F_phone VARCHAR(50) COLLATE NOCASE,
  F_birthday DATETIME,
  F_SFZcode VARCHAR(50) COLLATE NOCASE,
  F_address VARCHAR(50) COLLATE NOCASE,
  F_email VARCHAR(50) COLLATE NOCASE,
  F_ZZmm VARCHAR(50) COLLATE NOCASE,
  F_memo1 VARCHAR(50) COLLATE NOCASE,
  F_flag BOOLEAN DEFAULT 0,
  F_imagepath VARCHAR(255) COLLATE NOCASE,
  F_empImage BLOB
);
CREATE INDEX ix_employee_code ON t_employee(F_code);
CREATE INDEX ix_employee_name ON t_employee(F_name);

CREATE TABLE t_code (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_type VARCHAR(50) COLLATE NOCASE,
  F_name VARCHAR(255) COLLATE NOCASE
);
CREATE INDEX ix_code_type ON t_code(F_type);

CREATE TABLE t_treecode (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_code VARCHAR(150) COLLATE NOCASE,
  F_name VARCHAR(100) COLLATE NOCASE,
  F_likecode VARCHAR(255) COLLATE NOCASE,
  F_flag VARCHAR(50) COLLATE NOCASE
);
CREATE UNIQUE INDEX ix_treecode_flag_code ON t_treecode(F_flag, F_code);

CREATE TABLE tempCode (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_code VARCHAR(50) COLLATE NOCASE
);

CREATE TABLE OperList (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_Code VARCHAR(50) COLLATE NOCASE,
  F_Name VARCHAR(50) COLLATE NOCASE,
  F_PassWord VARCHAR(255),
  F_PartCode VARCHAR(50) COLLATE NOCASE,
  F_Mem VARCHAR(255) COLLATE NOCASE,
  F_Flag BOOLEAN DEFAULT 0
);
CREATE INDEX ix_operlist_code ON OperList(F_Code);

CREATE TABLE PartList (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_Code VARCHAR(50) COLLATE NOCASE,
  F_Name VARCHAR(50) COLLATE NOCASE,
  F_Mem VARCHAR(255) COLLATE NOCASE,
  F_Flag BOOLEAN DEFAULT 0,
  F_EmpFlag INTEGER DEFAULT 0,
  F_EmpName TEXT COLLATE NOCASE
);
CREATE INDEX ix_partlist_code ON PartList(F_Code);

CREATE TABLE Limits (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_Code VARCHAR(10) COLLATE NOCASE,
  F_Name VARCHAR(100) COLLATE NOCASE,
  F_Flag BOOLEAN DEFAULT 1
);
CREATE UNIQUE INDEX ix_limits_code ON Limits(F_Code);

CREATE TABLE PartLimit (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_PartCode VARCHAR(50) COLLATE NOCASE,
  F_LmtCode VARCHAR(10) COLLATE NOCASE
);
CREATE INDEX ix_partlimit_part ON PartLimit(F_PartCode, F_LmtCode);

CREATE TABLE SysInfo (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_Code VARCHAR(50) COLLATE NOCASE,
  F_Name VARCHAR(10) COLLATE NOCASE,
  F_BakPath VARCHAR(255) COLLATE NOCASE,
  F_Manager VARCHAR(50) COLLATE NOCASE,
  F_Phone VARCHAR(50) COLLATE NOCASE,
  F_HandPhone VARCHAR(50) COLLATE NOCASE,
  F_Email VARCHAR(255) COLLATE NOCASE,
  F_Homepage VARCHAR(255) COLLATE NOCASE,
  F_Enroler VARCHAR(50) COLLATE NOCASE,
  F_Mem VARCHAR(255) COLLATE NOCASE
);

CREATE TABLE KeyValue (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_Value VARCHAR(255) COLLATE NOCASE
);

CREATE TABLE LogRec (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_EmpName VARCHAR(50) COLLATE NOCASE,
  F_OperType VARCHAR(255) COLLATE NOCASE,
  F_OperDate VARCHAR(20),
  F_OperTime VARCHAR(20)
);

CREATE TABLE cfg_Grid (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_name VARCHAR(50) COLLATE NOCASE,
  F_FieldName VARCHAR(50) COLLATE NOCASE,
  F_Caption VARCHAR(100) COLLATE NOCASE,
  F_Width INTEGER,
  F_Visible BOOLEAN DEFAULT 1,
  F_ReadOnly BOOLEAN DEFAULT 0,
  F_DisplayFormat VARCHAR(100) COLLATE NOCASE,
  F_FooterValue VARCHAR(100) COLLATE NOCASE,
  F_FooterType INTEGER DEFAULT 0,
  F_Alignment INTEGER DEFAULT 0,
  F_Order INTEGER DEFAULT 0
);
CREATE INDEX ix_cfggrid_name ON cfg_Grid(F_name, F_FieldName);

CREATE TABLE cfg_import (
  F_ID INTEGER PRIMARY KEY AUTOINCREMENT,
  F_tablename VARCHAR(50) COLLATE NOCASE,
  S_Field VARCHAR(50) COLLATE NOCASE,
  F_FieldName VARCHAR(100) COLLATE NOCASE,
  F_Field VARCHAR(100) COLLATE NOCASE,
  F_iFlag BOOLEAN DEFAULT 1
);

-- Substring search (customer name, address, main products; product name):
-- FTS5 trigram indexes that read their text from the tables, kept current by
-- triggers. A search only narrows its rows with them and keeps its own LIKE.
-- The program adds them to a database made without them (SearchIndex).
CREATE VIRTUAL TABLE search_client USING fts5(F_name, F_address, F_good, content='t_client', content_rowid='F_ID', tokenize='trigram');
CREATE TRIGGER search_client_insert AFTER INSERT ON t_client BEGIN
  INSERT INTO search_client(rowid, F_name, F_address, F_good) VALUES (new.F_ID, new.F_name, new.F_address, new.F_good);
END;
CREATE TRIGGER search_client_delete AFTER DELETE ON t_client BEGIN
  INSERT INTO search_client(search_client, rowid, F_name, F_address, F_good) VALUES ('delete', old.F_ID, old.F_name, old.F_address, old.F_good);
END;
CREATE TRIGGER search_client_update AFTER UPDATE OF F_ID, F_name, F_address, F_good ON t_client BEGIN
  INSERT INTO search_client(search_client, rowid, F_name, F_address, F_good) VALUES ('delete', old.F_ID, old.F_name, old.F_address, old.F_good);
  INSERT INTO search_client(rowid, F_name, F_address, F_good) VALUES (new.F_ID, new.F_name, new.F_address, new.F_good);
END;
CREATE VIRTUAL TABLE search_goodrec USING fts5(F_GDname, content='t_GooDrec', content_rowid='F_ID', tokenize='trigram');
CREATE TRIGGER search_goodrec_insert AFTER INSERT ON t_GooDrec BEGIN
  INSERT INTO search_goodrec(rowid, F_GDname) VALUES (new.F_ID, new.F_GDname);
END;
CREATE TRIGGER search_goodrec_delete AFTER DELETE ON t_GooDrec BEGIN
  INSERT INTO search_goodrec(search_goodrec, rowid, F_GDname) VALUES ('delete', old.F_ID, old.F_GDname);
END;
CREATE TRIGGER search_goodrec_update AFTER UPDATE OF F_ID, F_GDname ON t_GooDrec BEGIN
  INSERT INTO search_goodrec(search_goodrec, rowid, F_GDname) VALUES ('delete', old.F_ID, old.F_GDname);
  INSERT INTO search_goodrec(rowid, F_GDname) VALUES (new.F_ID, new.F_GDname);
END;
