-- Read-only reference rows (salutations, titles, kinds, interval names, day table).
SET NAMES utf8mb4;
