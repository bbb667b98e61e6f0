-- A small demo provider: two locations, users, groups, customers.
SET NAMES utf8mb4;
