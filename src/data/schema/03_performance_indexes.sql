-- Indexes for the code services on large account sets. The next goods, trading-unit and employee
-- code is taken from "SELECT MAX(code) ... WHERE code STARTING WITH <prefix>": with only the
-- ascending key the engine reads every code of the prefix (all goods, since every goods code
-- starts with "S"); a descending index lets it read just the highest one. Bill codes have one
-- already (IDX_BUSBILL_CODE_DESC).
CREATE DESCENDING INDEX IDX_ZLSPINFO_CODE_DESC ON ZLSPINFO (SPCODE);
CREATE DESCENDING INDEX IDX_ZLCUSTOM_CODE_DESC ON ZLCUSTOM (CUSCODE);
CREATE DESCENDING INDEX IDX_ZLEMPLOYEE_CODE_DESC ON ZLEMPLOYEE (EMPCODE);

-- The highest number among codes longer than the text maximum ("S100000" sorts below "S99999"):
-- the code services look only at codes above a length, which these indexes find without reading
-- every code.
CREATE INDEX IDX_ZLSPINFO_CODE_LEN ON ZLSPINFO COMPUTED BY (CHAR_LENGTH(TRIM(SPCODE)));
CREATE INDEX IDX_ZLCUSTOM_CODE_LEN ON ZLCUSTOM COMPUTED BY (CHAR_LENGTH(TRIM(CUSCODE)));
CREATE INDEX IDX_ZLEMPLOYEE_CODE_LEN ON ZLEMPLOYEE COMPUTED BY (CHAR_LENGTH(TRIM(EMPCODE)));
CREATE INDEX IDX_BUSBILL_CODE_LEN ON BUSBILL COMPUTED BY (CHAR_LENGTH(TRIM(BILLCODE)));
