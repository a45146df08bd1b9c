// The review prompt's counter: how many chances to wait before the host is asked for a review.
#pragma once

class ReviewView {
  public:
    // One chance to prompt (the player enters the game from the title): counts down, then asks the host
    // (Japanese only). The argument is not used.
    static void showReviewAlert(int unused);
    // The ending was seen: prompt at the next chance.
    static void countZero();
    // The player opened the review page: never prompt again.
    static void reviewed();
};
