-- Indexes for the code services on large account sets. The next goods, trading-unit and employee
-- code is taken from "SELECT MAX(code) ... WHERE code STARTING WITH <prefix>": with only the
-- ascending key the engine reads every code of the prefix (all goods, since every goods code
-- starts with "S"); a descending index lets it read just the highest one. Bill codes have one
-- already (IDX_BUSBILL_CODE_DESC).
CREATE DESCENDING INDEX IDX_ZLSPINFO_CODE_DESC ON ZLSPINFO (SPCODE);
CREATE DESCENDING INDEX IDX_ZLCUSTOM_CODE_DESC ON ZLCUSTOM (CUSCODE);
CREATE DESCENDING INDEX IDX_ZLEMPLOYEE_CODE_DESC ON ZLEMPLOYEE (EMPCODE);
